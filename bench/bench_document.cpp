// Load, character count and write of a 50 MB windows-1251 HTML page beside cat
// and iconv on the same file. Each round times cat, iconv and a load into a new
// editor in turn, in elapsed time and in processor time (user + system, of the
// command's processes or of this one); the medians of the rounds are printed,
// with the median of the load / iconv ratios taken round by round. The page's
// UTF-8 form is loaded too, beside cat. The resident peak of one load is
// measured in a process of its own (this program again, with --peak FILE). For
// the editor's own share, a new editor takes the text it would hold from memory.
// Run: QT_QPA_PLATFORM=offscreen build/bench/bench_document [megabytes] [rounds]
#include "bench_support.h"
#include "editor/memo.h"
#include "text/text_codec.h"
#include "text/text_list_file.h"
#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <functional>
#include <sys/resource.h>
#include <vector>

namespace {
struct Time {
    double elapsed = 0; // ms
    double processor = 0; // ms
};

double processorMs(int who)
{
    rusage usage{};
    getrusage(who, &usage);
    return (usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) * 1e3 + (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e3;
}

// The wall time of work, and the processor time of this program (RUSAGE_SELF)
// or of the children it waited for (RUSAGE_CHILDREN).
Time timed(int who, const std::function<void()> &work)
{
    const double before = processorMs(who);
    QElapsedTimer timer;
    timer.start();
    work();
    return {timer.nsecsElapsed() / 1e6, processorMs(who) - before};
}

Time timeCommand(const QString &command)
{
    return timed(RUSAGE_CHILDREN, [&] { QProcess::execute(QStringLiteral("sh"), {QStringLiteral("-c"), command}); });
}

Time timeLoad(const QString &path)
{
    Memo memo;
    return timed(RUSAGE_SELF, [&] {
        memo.document().load(path);
        // The text as one piece, as saving or searching asks for it next.
        if (memo.utf8View().isEmpty())
            std::fprintf(stderr, "nothing loaded\n");
    });
}

// The editor's own share of a load: a new editor taking the text it would hold.
Time timeTaking(const QByteArray &utf8)
{
    Memo memo;
    return timed(RUSAGE_SELF, [&] {
        memo.document().replaceAll(utf8);
        (void)memo.utf8View();
    });
}

// The resident peak of this process image, in KB (the resource usage's peak
// would include the parent's, which this process started as a copy of).
long peakKilobytes()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : status.readAll().split('\n'))
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').first().toLong();
    return -1;
}

// The child's part: the resident peak before and after loading the file, in KB.
int reportPeak(const QString &path)
{
    Memo memo;
    const long before = peakKilobytes();
    memo.document().load(path);
    std::printf("%ld %ld\n", before, peakKilobytes());
    return 0;
}
} // namespace

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    if (argc == 3 && std::strcmp(argv[1], "--peak") == 0)
        return reportPeak(QString::fromLocal8Bit(argv[2]));

    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("big.html"));
    const QString utf8Path = dir.filePath(QStringLiteral("big-utf8.html"));
    const qint64 megabytes = argc > 1 ? QByteArray(argv[1]).toLongLong() : 50;
    const int rounds = argc > 2 ? QByteArray(argv[2]).toInt() : 5;
    {
        const QByteArray page = makeWindows1251Page(megabytes * 1024 * 1024);
        TextListFile::writeBytes(path, page);
        TextListFile::writeBytes(utf8Path, storedToUtf8(page, TextEncoding::Windows1251));
    }
    const QString quoted = QStringLiteral("'%1'").arg(path);
    const QString quotedUtf8 = QStringLiteral("'%1'").arg(utf8Path);

    // The editor form of the page in memory, for the editor's own share of a load.
    QByteArray editorForm;
    {
        Memo memo;
        memo.document().load(path);
        editorForm = memo.utf8View().toByteArray();
    }

    std::vector<double> cat, iconv, load, ratio, catUtf8, loadUtf8, editor;
    std::vector<double> catCpu, iconvCpu, loadCpu, ratioCpu, catUtf8Cpu, loadUtf8Cpu, editorCpu;
    for (int round = 0; round < rounds; ++round) {
        const Time c = timeCommand(QStringLiteral("cat %1 >/dev/null").arg(quoted));
        const Time i = timeCommand(QStringLiteral("iconv -f cp1251 -t utf-8 %1 >/dev/null").arg(quoted));
        const Time l = timeLoad(path);
        const Time cu = timeCommand(QStringLiteral("cat %1 >/dev/null").arg(quotedUtf8));
        const Time lu = timeLoad(utf8Path);
        const Time e = timeTaking(editorForm);
        cat.push_back(c.elapsed), catCpu.push_back(c.processor);
        iconv.push_back(i.elapsed), iconvCpu.push_back(i.processor);
        load.push_back(l.elapsed), loadCpu.push_back(l.processor);
        ratio.push_back(l.elapsed / i.elapsed), ratioCpu.push_back(l.processor / i.processor);
        catUtf8.push_back(cu.elapsed), catUtf8Cpu.push_back(cu.processor);
        loadUtf8.push_back(lu.elapsed), loadUtf8Cpu.push_back(lu.processor);
        editor.push_back(e.elapsed), editorCpu.push_back(e.processor);
    }

    Memo memo;
    memo.document().load(path);
    QElapsedTimer timer;
    timer.start();
    const qint64 characters = memo.characterCount();
    const double count = timer.nsecsElapsed() / 1e6;
    timer.restart();
    memo.document().write(dir.filePath(QStringLiteral("out.html")));
    const double write = timer.nsecsElapsed() / 1e6;

    QProcess child;
    child.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--peak"), path});
    child.waitForFinished(-1);
    const QList<QByteArray> peak = child.readAllStandardOutput().simplified().split(' ');

    std::printf("%lld MB windows-1251 page, medians of %d rounds            elapsed ms   processor ms\n",
                static_cast<long long>(megabytes), rounds);
    const auto row = [](const char *name, const std::vector<double> &elapsed, const std::vector<double> &processor) {
        std::printf("%-56s %10.1f %14.1f\n", name, median(elapsed), median(processor));
    };
    row("cat FILE >/dev/null", cat, catCpu);
    row("iconv -f cp1251 -t utf-8 FILE >/dev/null", iconv, iconvCpu);
    row("load (read, decode, into the editor, text asked for)", load, loadCpu);
    std::printf("%-56s %9.2fx %13.2fx  (target: within 1.5x)\n", "load / iconv, round by round", median(ratio),
                median(ratioCpu));
    row("the editor alone taking its text from memory", editor, editorCpu);
    row("its UTF-8 form: cat FILE >/dev/null", catUtf8, catUtf8Cpu);
    row("its UTF-8 form: load", loadUtf8, loadUtf8Cpu);
    std::printf("character count (%lld characters): %.3f ms\n", static_cast<long long>(characters), count);
    std::printf("write: %.1f ms\n", write);
    if (peak.size() == 2)
        std::printf("resident peak of one load: %.0f MB (%.0f MB before it)\n", peak[1].toDouble() / 1024,
                    peak[0].toDouble() / 1024);
    return 0;
}
