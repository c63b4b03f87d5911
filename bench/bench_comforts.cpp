// Times the comforts on a 50 MB HTML page in a shown, highlighted editor: a
// key typed at the end with folding off and on (each key painted), one
// spelling pass over the lines in view, and loading the installed dictionaries.
// Run: QT_QPA_PLATFORM=offscreen build/bench/bench_comforts [megabytes]
#include "bench_support.h"
#include "editor/memo.h"
#include "editor/spell_dictionaries.h"
#include "editor/spelling_marks.h"
#include "text/text_list_file.h"
#include <QApplication>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QTemporaryDir>
#include <cstdio>

namespace {
double msSince(const QElapsedTimer &timer) { return timer.nsecsElapsed() / 1e6; }

// Builds the event on the stack and delivers it with sendEvent, which returns only after the
// widget has handled it, so the key's work falls inside the caller's timing.
void press(QWidget &widget, int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier, const QString &text = {})
{
    QKeyEvent event(QEvent::KeyPress, key, modifiers, text);
    QApplication::sendEvent(&widget, &event);
}

// Returns the mean cost of one key in ms. The letters typed stay in the text, so a second call
// starts with five more characters at the end.
double keysAtEnd(Memo &memo, bool folding)
{
    memo.setFoldingShown(folding);
    // The jump, its paint and the events left waiting are finished before the timer starts, so
    // none of them is charged to the keys.
    press(memo, Qt::Key_End, Qt::ControlModifier);
    memo.repaint();
    QApplication::processEvents();
    const int keys = 5;
    QElapsedTimer timer;
    timer.start();
    for (int i = 0; i < keys; ++i) {
        press(memo, Qt::Key_A, Qt::NoModifier, QStringLiteral("a"));
        // repaint() paints at once; update() would let Qt merge the paints of several keys into
        // one.
        memo.repaint();
    }
    return msSince(timer) / keys;
}
} // namespace

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("big.html"));
    const qint64 megabytes = argc > 1 ? QByteArray(argv[1]).toLongLong() : 50;
    TextListFile::writeBytes(path, makeWindows1251Page(megabytes * 1024 * 1024));

    Memo memo;
    memo.resize(900, 700);
    memo.setHtmlHighlighting(true);
    memo.setLineNumbers(true);
    memo.show();
    QApplication::processEvents();
    memo.document().load(path);
    memo.repaint();

    const double off = keysAtEnd(memo, false);
    const double on = keysAtEnd(memo, true);
    std::printf("key + paint at the end of %lld MB: folding off %6.2f ms, folding on %6.2f ms\n",
                static_cast<long long>(megabytes), off, on);

    QElapsedTimer timer;
    timer.start();
    // Constructed after the timer starts, so the figure covers the constructor as well as load().
    SpellDictionaries dictionaries;
    const QStringList loaded = dictionaries.load(SpellDictionaries::systemFolder());
    std::printf("dictionaries %s loaded in %.1f ms (on a thread of their own in the program)\n",
                qPrintable(loaded.join(u',')), msSince(timer));

    SpellingMarks marks(memo);
    // Stays ahead of the first restart, so its time is left out of both passes.
    marks.loadNow();
    marks.setOn(true);
    // The flag only picks the printed label. What differs is the order: the second pass meets the
    // same lines that the first has just checked.
    for (const bool cached : {false, true}) {
        timer.restart();
        marks.checkShownPartNow();
        std::printf("spelling pass over the lines in view (%s): %.2f ms, in slices of %d words\n",
                    cached ? "words known" : "first", msSince(timer), SpellingMarks::WordsPerSlice);
    }
    return 0;
}
