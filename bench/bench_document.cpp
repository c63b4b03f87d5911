// Times load, character count and write of a 50 MB windows-1251 HTML document,
// beside cat and iconv on the same file.
// Run: QT_QPA_PLATFORM=offscreen build/bench/bench_document [megabytes]
#include "editor/memo.h"
#include "text/text_list_file.h"
#include <QApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QTemporaryDir>
#include <cstdio>

namespace {
double timeCommand(const QString &command)
{
    QElapsedTimer timer;
    timer.start();
    QProcess::execute(QStringLiteral("sh"), {QStringLiteral("-c"), command});
    return timer.nsecsElapsed() / 1e6;
}

QByteArray makeDocument(qsizetype size)
{
    const QByteArray line = QByteArray("<TR><TD>\xcf\xf0\xe8\xe2\xe5\xf2, \xec\xe8\xf0! Hello, world &amp; friends</TD>"
                                       "<TD BGCOLOR=\"#FFFFEE\">\xd2\xe0\xe1\xeb\xe8\xf6\xe0 12345</TD></TR>\r\n");
    QByteArray text;
    text.reserve(size + line.size());
    while (text.size() < size) text += line;
    return text;
}
} // namespace

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("big.html"));
    const qint64 megabytes = argc > 1 ? QByteArray(argv[1]).toLongLong() : 50;
    TextListFile::writeBytes(path, makeDocument(megabytes * 1024 * 1024));

    Memo memo;
    QElapsedTimer timer;
    timer.start();
    memo.loadDocument(path);
    const double load = timer.nsecsElapsed() / 1e6;

    timer.restart();
    const qint64 characters = memo.characterCount();
    const double count = timer.nsecsElapsed() / 1e6;

    timer.restart();
    memo.writeDocument(dir.filePath(QStringLiteral("out.html")));
    const double write = timer.nsecsElapsed() / 1e6;

    const QString quoted = QStringLiteral("'%1'").arg(path);
    const double cat = timeCommand(QStringLiteral("cat %1 >/dev/null").arg(quoted));
    const double iconv = timeCommand(QStringLiteral("iconv -f cp1251 -t utf-8 %1 >/dev/null").arg(quoted));

    std::printf("load (read, decode, into the editor): %.1f ms\n", load);
    std::printf("character count (%lld characters): %.3f ms\n", static_cast<long long>(characters), count);
    std::printf("write: %.1f ms\n", write);
    std::printf("cat FILE >/dev/null: %.1f ms\n", cat);
    std::printf("iconv -f cp1251 -t utf-8 FILE >/dev/null: %.1f ms\n", iconv);
    std::printf("load / iconv: %.2fx (target: within 3x)\n", load / iconv);
    return 0;
}
