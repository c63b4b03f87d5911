// Typing into a modified 50 MB page while its recovery copy is refreshed: the
// part of the refresh that runs on the window's thread (the copy of the text,
// into new memory the first time and into the room of the last copy after;
// beside it, the text gathered into one piece and copied to new memory),
// the write on the writer's thread beside `cat FILE > COPY && sync`, and what
// each key costs the window's thread before and while that write runs. On a
// machine shared with other work, the thread's processor time says more than
// the wall time, which both are printed.
#include "editor/memo.h"
#include "platform/seams.h"
#include "shell/main_window.h"
#include "shell/recovery_copies.h"
#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QKeyEvent>
#include <QProcess>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdlib>
#include <cstdio>
#include <ctime>
#include <vector>

namespace {
constexpr qsizetype Lines = 1000 * 1000;

QByteArray sampleText()
{
    // 54 bytes a line, with Cyrillic, and CR LF.
    const QByteArray line = QByteArrayLiteral("<td class=\"c\">Привет, мир: lorem ipsum</td>\r\n");
    QByteArray text;
    text.reserve(line.size() * Lines);
    for (qsizetype i = 0; i < Lines; ++i)
        text += line;
    return text;
}

qint64 threadCpu()
{
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return qint64(t.tv_sec) * 1000000000 + t.tv_nsec;
}

struct Cost {
    qint64 wall = 0;
    qint64 cpu = 0; // of the window's thread
};

template <typename F>
Cost measure(F &&work)
{
    QElapsedTimer timer;
    timer.start();
    const qint64 cpu = threadCpu();
    work();
    return {timer.nsecsElapsed(), threadCpu() - cpu};
}

// One typed letter, with the events it causes.
Cost typeOne(Memo &memo)
{
    return measure([&memo] {
        QKeyEvent press(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, QStringLiteral("a"));
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_A, Qt::NoModifier, QStringLiteral("a"));
        QApplication::sendEvent(&memo, &press);
        QApplication::sendEvent(&memo, &release);
        QApplication::processEvents();
    });
}

double ms(qint64 nanoseconds) { return nanoseconds / 1e6; }

void printKeys(const char *what, std::vector<Cost> keys)
{
    if (keys.empty()) return;
    auto median = [&keys](qint64 Cost::*field) {
        std::vector<qint64> values;
        for (const Cost &key : keys) values.push_back(key.*field);
        std::sort(values.begin(), values.end());
        return std::pair(values[values.size() / 2], values.back());
    };
    const auto [wall, wallMax] = median(&Cost::wall);
    const auto [cpu, cpuMax] = median(&Cost::cpu);
    std::printf("%-26s %4zu keys; window's thread median %6.2f ms (longest %6.2f); wall median %6.2f ms (longest %6.2f)\n",
                what, keys.size(), ms(cpu), ms(cpuMax), ms(wall), ms(wallMax));
}
} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM"));
    QApplication app(argc, argv);
    QTemporaryDir dir;
    Seams fixed = seams();
    fixed.settingsFolder = dir.path();
    fixed.recoveryFolder = dir.filePath(QStringLiteral("recovery"));
    installSeams(fixed);

    const QByteArray text = sampleText();
    const QString input = dir.filePath(QStringLiteral("page.txt"));
    {
        QFile file(input);
        if (!file.open(QIODevice::WriteOnly) || file.write(text) != text.size()) {
            std::fprintf(stderr, "cannot write %s\n", qPrintable(input));
            return 1;
        }
    }
    QProcess cat;
    const Cost catCost = measure([&] {
        cat.start(QStringLiteral("sh"), {QStringLiteral("-c"), QStringLiteral("cat \"$0\" > \"$0.copy\" && sync \"$0.copy\""), input});
        cat.waitForFinished(-1);
    });

    // Not shown: painting the editor costs the same with or without copies and
    // would hide what the copies cost.
    TForm1 form;
    Memo &memo = *form.Memo1;
    memo.document().replaceAll(text);
    memo.setFocus();
    memo.setSelStart(memo.characterCount() / 2);
    RecoveryCopies &recovery = form.recovery();

    std::vector<Cost> before;
    for (int i = 0; i < 100; ++i)
        before.push_back(typeOne(memo));
    recovery.refreshTimer().stop();

    // The text gathered into one piece (the editor's gap moved to its end) and
    // copied to new memory, the caret in the middle of the page.
    typeOne(memo);
    recovery.refreshTimer().stop();
    const Cost gathered = measure([&memo] {
        const QByteArray whole = memo.utf8View().toByteArray();
        if (whole.isEmpty()) std::abort();
    });
    typeOne(memo); // the gap back at the caret
    recovery.refreshTimer().stop();

    // The copy alone, nothing else asking for the processor.
    QElapsedTimer untilOnDisk;
    untilOnDisk.start();
    const Cost snapshot = measure([&recovery] { recovery.refreshNow(); });
    recovery.finishWrites();
    const qint64 written = untilOnDisk.nsecsElapsed();

    // The next copy, while the typing goes on.
    const QString copy = recovery.runningCopyPath();
    const QDateTime firstCopy = QFileInfo(copy).lastModified();
    typeOne(memo);
    const Cost again = measure([&recovery] { recovery.refreshNow(); });
    std::vector<Cost> during;
    while (QFileInfo(copy).lastModified() == firstCopy) {
        during.push_back(typeOne(memo));
        recovery.refreshTimer().stop(); // only the refresh measured
    }
    recovery.finishWrites();

    std::printf("text: %.1f MB in the editor\n", text.size() / 1e6);
    std::printf("cat FILE > COPY && sync:                      wall %8.1f ms\n", ms(catCost.wall));
    std::printf("text gathered and copied to new memory:       wall %8.1f ms, thread %8.1f ms\n", ms(gathered.wall),
                ms(gathered.cpu));
    std::printf("refresh, its part on the window's thread:     wall %8.1f ms, thread %8.1f ms\n", ms(snapshot.wall),
                ms(snapshot.cpu));
    std::printf("the next refresh, into the last copy's room:  wall %8.1f ms, thread %8.1f ms\n", ms(again.wall),
                ms(again.cpu));
    std::printf("refresh until the copy is on disk:            wall %8.1f ms  (%.2fx cat)\n", ms(written),
                double(written) / double(catCost.wall));
    printKeys("keys before the refresh:", before);
    printKeys("keys while it writes:", during);
    return 0;
}
