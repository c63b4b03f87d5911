#include "platform/freed_memory.h"
#include <QFile>
#include <QtTest>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {
// The program's own resident memory, without the pages of mapped files.
double anonymousMegabytes()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly)) return -1;
    for (const QByteArray &line : status.readAll().split('\n'))
        if (line.startsWith("RssAnon:")) return line.mid(8).trimmed().split(' ').first().toDouble() / 1024.0;
    return -1;
}
} // namespace

class FreedMemoryTest : public QObject {
    Q_OBJECT

private slots:
    // Small blocks freed below one that stays: the heap cannot shrink from its
    // end, so the freed pages go back only when they are handed back.
    void freedBlocksInTheMiddleOfTheHeapGoBack()
    {
#if !defined(__GLIBC__)
        QSKIP("only the GNU C library keeps freed memory this way");
#endif
        if (anonymousMegabytes() < 0) QSKIP("no /proc/self/status");
        std::vector<char *> blocks;
        for (int i = 0; i < 8192; ++i) {
            auto *block = static_cast<char *>(std::malloc(4000));
            QVERIFY(block);
            std::memset(block, 1, 4000);
            blocks.push_back(block);
        }
        char *staying = static_cast<char *>(std::malloc(64));
        for (char *block : blocks) std::free(block);
        const double before = anonymousMegabytes();
        returnFreedMemoryToSystem();
        const double after = anonymousMegabytes();
        std::free(staying);
        QVERIFY2(before - after > 10, qPrintable(QStringLiteral("%1 MB before, %2 MB after").arg(before).arg(after)));
    }
};

QTEST_GUILESS_MAIN(FreedMemoryTest)
#include "test_freed_memory.moc"
