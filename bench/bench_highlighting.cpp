// Times a 50 MB windows-1251 HTML page in a shown editor, with and without
// HTML highlighting and line numbers: load and first paint, typing at the top
// of the page with a paint after every key, and a jump to the end (which has
// the lexer style the whole page once).
// Run: QT_QPA_PLATFORM=offscreen build/bench/bench_highlighting [megabytes]
#include "bench_support.h"
#include "editor/memo.h"
#include "text/text_list_file.h"
#include <QApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QKeyEvent>
#include <cstdio>

namespace {
double msSince(const QElapsedTimer &timer) { return timer.nsecsElapsed() / 1e6; }

void press(QWidget &widget, int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier, const QString &text = {})
{
    QKeyEvent event(QEvent::KeyPress, key, modifiers, text);
    QApplication::sendEvent(&widget, &event);
}

void measure(const QString &path, bool on)
{
    Memo memo;
    memo.resize(900, 700);
    memo.setHtmlHighlighting(on);
    memo.setLineNumbers(on);
    memo.show();
    QApplication::processEvents();

    QElapsedTimer timer;
    timer.start();
    memo.document().load(path);
    memo.repaint();
    const double load = msSince(timer);

    const int keys = 200;
    timer.restart();
    for (int i = 0; i < keys; ++i) {
        press(memo, Qt::Key_A, Qt::NoModifier, QStringLiteral("a"));
        memo.repaint();
    }
    const double typing = msSince(timer) / keys;

    timer.restart();
    press(memo, Qt::Key_End, Qt::ControlModifier);
    memo.repaint();
    const double toEnd = msSince(timer);

    timer.restart();
    press(memo, Qt::Key_B, Qt::NoModifier, QStringLiteral("b"));
    memo.repaint();
    const double keyAtEnd = msSince(timer);

    std::printf("%-28s load + first paint %8.1f ms   key + paint at top %6.2f ms   Ctrl+End %8.1f ms   key at end %6.2f ms\n",
                on ? "highlighting, line numbers:" : "plain:", load, typing, toEnd, keyAtEnd);
}
} // namespace

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("big.html"));
    const qint64 megabytes = argc > 1 ? QByteArray(argv[1]).toLongLong() : 50;
    TextListFile::writeBytes(path, makeWindows1251Page(megabytes * 1024 * 1024));
    measure(path, false);
    measure(path, true);
    measure(path, false);
    measure(path, true);
    return 0;
}
