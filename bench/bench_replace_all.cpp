// Replace-all on a 50 MB text holding one million occurrences, beside
// sed 's/X/Y/g' on the same file. Each round times sed, the replace-all pass on
// a copy of the text, the whole request on the editor and its Undo, and the
// editor's taking of the new text as one undoable change (the hand-over alone)
// and as a whole new text, in elapsed time and processor time (user + system);
// the medians of the rounds are printed.
// Run: QT_QPA_PLATFORM=offscreen build/bench/bench_replace_all [rounds]
#include "bench_support.h"
#include "editor/memo.h"
#include "editor/search_requests.h"
#include "editor/text_search.h"
#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <functional>
#include <sys/resource.h>
#include <vector>

namespace {
constexpr qsizetype Occurrences = 1000 * 1000;

QByteArray sampleText()
{
    // Lines of 50 characters and CR LF, one X in each.
    const QByteArray line = QByteArrayLiteral("<td class=\"cell\">lorem ipsum X dolor sit</td>   \r\n");
    const qsizetype lines = Occurrences;
    QByteArray text;
    text.reserve(line.size() * lines);
    for (qsizetype i = 0; i < lines; ++i)
        text += line;
    Q_ASSERT(text.count('X') == Occurrences);
    return text;
}

double processorMs(int who)
{
    rusage usage{};
    getrusage(who, &usage);
    return (usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) * 1e3 + (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e3;
}

struct Times {
    std::vector<double> elapsed;
    std::vector<double> processor;

    // Times work in this process, or in its children.
    void time(const std::function<void()> &work, int who = RUSAGE_SELF)
    {
        const double before = processorMs(who);
        QElapsedTimer timer;
        timer.start();
        work();
        elapsed.push_back(timer.nsecsElapsed() / 1e6);
        processor.push_back(processorMs(who) - before);
    }
};

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM"));
    QApplication app(argc, argv);
    const int rounds = argc > 1 ? QByteArray(argv[1]).toInt() : 5;
    QTemporaryDir dir;
    const QByteArray bytes = sampleText();
    const QString input = dir.filePath(QStringLiteral("in.txt"));
    {
        QFile file(input);
        if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size()) {
            std::fprintf(stderr, "cannot write %s\n", qPrintable(input));
            return 1;
        }
    }
    std::printf("text: %.1f MB, %lld occurrences of X, medians of %d rounds\n", bytes.size() / 1e6,
                static_cast<long long>(bytes.count('X')), rounds);

    Times sedTimes, logicTimes, requestTimes, undoTimes, handOverTimes, wholeTimes;
    bool same = true;
    for (int round = 0; round < rounds; ++round) {
        QProcess sed;
        sed.setStandardOutputFile(dir.filePath(QStringLiteral("sed.txt")));
        sedTimes.time([&] {
            sed.start(QStringLiteral("sed"), {QStringLiteral("s/X/Y/g"), input});
            sed.waitForFinished(-1);
        }, RUSAGE_CHILDREN);
        QFile sedOut(dir.filePath(QStringLiteral("sed.txt")));
        sedOut.open(QIODevice::ReadOnly);
        const QByteArray expected = sedOut.readAll();

        QByteArray utf8;
        TextSearch::Replaced result;
        logicTimes.time([&] {
            utf8 = QByteArray(bytes.constData(), bytes.size()); // the copy a request makes of the editor's text
            result = TextSearch::replaceAllUtf8(utf8, "X", "Y", Document::Capacity);
        });

        {
            Memo memo;
            memo.document().replaceAll(bytes);
            requestTimes.time([&] {
                SearchRequests::replaceAll(memo, QStringLiteral("X"), QStringLiteral("Y"));
                (void)memo.utf8View();
            });
            same = same && utf8 == expected && result.replacements == Occurrences
                && memo.utf8View() == QByteArrayView(expected);
            undoTimes.time([&] {
                memo.undoLast();
                (void)memo.utf8View();
            });
            same = same && memo.utf8View() == QByteArrayView(bytes);
        }
        {
            Memo memo;
            memo.document().replaceAll(bytes);
            handOverTimes.time([&] {
                memo.document().replaceAsOneChange(utf8);
                (void)memo.utf8View();
            });
            wholeTimes.time([&] {
                memo.document().replaceAll(bytes);
                (void)memo.utf8View();
            });
        }
    }

    std::printf("%-52s %10s %14s\n", "", "elapsed ms", "processor ms");
    const auto row = [&](const char *name, const Times &times) {
        std::printf("%-52s %10.1f %14.1f  (%.2fx sed)\n", name, median(times.elapsed), median(times.processor),
                    median(times.elapsed) / median(sedTimes.elapsed));
    };
    std::printf("%-52s %10.1f %14.1f\n", "sed 's/X/Y/g' (file in, file out)", median(sedTimes.elapsed),
                median(sedTimes.processor));
    row("replace-all pass (copy of the text)", logicTimes);
    row("replace request on the editor", requestTimes);
    row("Undo of the request", undoTimes);
    row("the editor taking the new text as one change", handOverTimes);
    row("the editor taking a whole new 50 MB text", wholeTimes);
    std::printf("results identical to sed: %s\n", same ? "yes" : "NO");
    return same ? 0 : 1;
}
