// What a key costs in a shown editor on a 50 MB windows-1251 page, with the
// help with tags off and on: a letter typed in text, a letter typed inside the
// start tag of a table that spans the page (its end tag too far to be looked
// for), the caret moved through tags, '>' typed after a start tag, and '<'
// opening the completion list. Each key is sent, the editor drawn, and the
// window thread's processor time taken (the machine may be shared); medians.
// Run: QT_QPA_PLATFORM=offscreen build/bench/bench_tag_help [megabytes]
#include "bench_support.h"
#include "editor/memo.h"
#include "editor/tag_help.h"
#include "text/text_list_file.h"
#include <QApplication>
#include <QKeyEvent>
#include <QTemporaryDir>
#include <cstdio>
#include <ctime>
#include <vector>

namespace {
using B = QsciScintillaBase;

double threadMs()
{
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return t.tv_sec * 1e3 + t.tv_nsec / 1e6;
}

void press(QWidget &widget, int key, const QString &text = {})
{
    QKeyEvent down(QEvent::KeyPress, key, Qt::NoModifier, text);
    QApplication::sendEvent(&widget, &down);
    QKeyEvent up(QEvent::KeyRelease, key, Qt::NoModifier, text);
    QApplication::sendEvent(&widget, &up);
}

// The median cost of `keys` keys, each sent by send() after prepare().
template <typename Prepare, typename Send>
double keyCost(Memo &memo, int keys, Prepare prepare, Send send)
{
    std::vector<double> costs;
    for (int i = 0; i < keys; ++i) {
        prepare();
        memo.repaint();
        const double start = threadMs();
        send();
        memo.repaint();
        costs.push_back(threadMs() - start);
    }
    return median(costs);
}

void measure(const QString &path, bool helps)
{
    Memo memo;
    TagHelp help(memo);
    help.setClosingTags(helps);
    help.setPairMarking(helps);
    help.setCompletion(helps);
    memo.resize(900, 700);
    memo.setHtmlHighlighting(true);
    memo.show();
    QApplication::processEvents();
    memo.document().load(path);
    memo.repaint();
    const auto caretAt = [&memo](long position) { memo.SendScintilla(B::SCI_GOTOPOS, static_cast<unsigned long>(position)); };

    const auto find = [&memo](const char *needle, long from) { return long(memo.utf8View().indexOf(needle, from)); };

    // In the text of a cell.
    caretAt(find("Hello", 0));
    const double letter = keyCost(memo, 200, [] {}, [&] { press(memo, Qt::Key_A, QStringLiteral("a")); });
    // Inside <TABLE ...>, whose end tag is 50 MB away.
    caretAt(6);
    const double inTable = keyCost(memo, 200, [] {}, [&] { press(memo, Qt::Key_B, QStringLiteral("b")); });
    // The caret moved right through the tags of the first rows.
    caretAt(find("<TR>", 0));
    const double moving = keyCost(memo, 200, [] {}, [&] { press(memo, Qt::Key_Right); });
    // '>' after a start tag typed in a cell, a row further each time.
    long row = 0;
    const double closing = keyCost(memo, 50,
                                  [&] {
                                      row = find("Hello", row + 1);
                                      caretAt(row);
                                      for (char c : QByteArray("<SPAN")) press(memo, c, QString(QChar(c)));
                                      memo.SendScintilla(B::SCI_AUTOCCANCEL);
                                  },
                                  [&] { press(memo, Qt::Key_Greater, QStringLiteral(">")); });
    // '<' in a cell's text, opening the list of elements.
    const double listing = keyCost(memo, 50,
                                  [&] {
                                      memo.SendScintilla(B::SCI_AUTOCCANCEL);
                                      row = find("Hello", row + 1);
                                      caretAt(row);
                                  },
                                  [&] { press(memo, Qt::Key_Less, QStringLiteral("<")); });
    std::printf("%-10s letter in text %6.3f ms   letter in <TABLE> %6.3f ms   caret move %6.3f ms   "
                "'>' %6.3f ms   '<' %6.3f ms\n",
                helps ? "helps on:" : "helps off:", letter, inTable, moving, closing, listing);
}
} // namespace

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("big.html"));
    const qint64 megabytes = argc > 1 ? QByteArray(argv[1]).toLongLong() : 50;
    TextListFile::writeBytes(path, "<TABLE BORDER=1>\r\n" + makeWindows1251Page(megabytes * 1024 * 1024) + "</TABLE>\r\n");
    measure(path, false);
    measure(path, true);
    measure(path, false);
    measure(path, true);
    return 0;
}
