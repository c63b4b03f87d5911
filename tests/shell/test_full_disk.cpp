// Every writer of the program on a real, full file system: the save fails with
// the system's reason and the old file keeps its bytes.
#include "editor/memo.h"
#include "text/text_list_file.h"
#include "text/whole_file_write.h"
#include "base/failure.h"
#include "settings/ini_file.h"
#include "support/test_files.h"
#include "web/history_list.h"
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>
#include <sys/mount.h>
#include <unistd.h>

namespace {
// 30 bytes with CRLF line ends, compared byte for byte after a failed write, so a cut, a partly
// overwritten or a newline-converted file is noticed.
const QByteArray OldBytes = "old bytes\r\nthat must survive\r\n";
// The C library's English text for ENOSPC. The messages are compared whole, so a translated system
// text would not match.
const QString NoSpace = QStringLiteral("No space left on device");
} // namespace

class FullDiskTest : public QObject {
    Q_OBJECT
private:
    QTemporaryDir m_mountPoint;
    // Stays false when initTestCase() skips or fails before the mount, so cleanupTestCase() does
    // not try to unmount a plain folder.
    bool m_mounted = false;

    QString path(const QString &name) const { return m_mountPoint.filePath(name); }

    // Puts the old file in place, then fills every block but roomLeft bytes:
    // with room left, a large write starts and stops part-way.
    void prepareFullDisk(const QString &name, qint64 roomLeft = 0)
    {
        // The old file goes in first: once the filler has run, there is no block left for it.
        writeFile(path(name), OldBytes);
        QFile filler(path("filler"));
        QVERIFY(filler.open(QIODevice::WriteOnly | QIODevice::Append));
        const QByteArray block(4096, 'x');
        // write() may only fill QFile's buffer and report success; flush() hands the block to the
        // file system and returns false when that is full. With 4 KB pages the 128k mount holds 32
        // blocks, one of them taken by the old file, so the loop soon ends.
        while (filler.write(block) == block.size() && filler.flush()) {}
        filler.close();
        // Shrinking the filler gives blocks back: 64 * 1024 bytes are 16 blocks of 4096. The
        // filler must be larger than roomLeft.
        if (roomLeft > 0) QVERIFY(QFile::resize(path("filler"), QFileInfo(path("filler")).size() - roomLeft));
    }

    void expectOldFileKept(const QString &name)
    {
        QCOMPARE(fileBytes(path(name)), OldBytes);
        // The listing shows that a failed save left no temporary file behind. QDir sorts by name
        // without regard to case, which puts "filler" before "TAGLW.ini" too.
        const QStringList left = QDir(m_mountPoint.path()).entryList(QDir::Files);
        QCOMPARE(left, (QStringList{"filler", name}));
    }

private slots:
    void initTestCase()
    {
        if (geteuid() != 0)
            QSKIP("mounting a small file system needs root (CI runs as root)");
        QVERIFY(m_mountPoint.isValid());
        const QByteArray where = QFile::encodeName(m_mountPoint.path());
        // Small enough to fill at once, and far below the 3 MB document, which cannot fit even
        // with room left.
        if (::mount("tmpfs", where.constData(), "tmpfs", 0, "size=128k,mode=0777") != 0) {
            // On CI a failed mount is an error; a skip there would let the whole test drop out
            // unnoticed.
            if (qEnvironmentVariableIsSet("CI"))
                QFAIL("cannot mount a tmpfs");
            QSKIP("cannot mount a tmpfs here");
        }
        m_mounted = true;
    }
    void cleanupTestCase()
    {
        // MNT_DETACH takes the mount out of the tree even if something still has a file open
        // there. It must happen before m_mountPoint is destroyed and removes its folder.
        if (m_mounted) ::umount2(QFile::encodeName(m_mountPoint.path()).constData(), MNT_DETACH);
    }
    void cleanup()
    {
        // Hidden files are included so that a leftover with a leading dot cannot take room or a
        // name from the next test.
        for (const QString &name : QDir(m_mountPoint.path()).entryList(QDir::Files | QDir::Hidden))
            QFile::remove(path(name));
    }

    // A small save fails at its first write; a large one stops part-way.
    void documentSaveFails_data()
    {
        QTest::addColumn<qsizetype>("size");
        QTest::addColumn<qint64>("roomLeft");
        QTest::newRow("small") << qsizetype(15) << qint64(0);
        // 3145728 bytes against 65536 free ones: the write begins normally and runs out of room
        // later.
        QTest::newRow("3 MB, part-way") << qsizetype(3 << 20) << qint64(64 * 1024);
    }
    void documentSaveFails()
    {
        QFETCH(qsizetype, size);
        QFETCH(qint64, roomLeft);
        prepareFullDisk("page.html", roomLeft);
        Memo memo;
        memo.document().replaceAll(QString(size, u'x'));
        try {
            memo.document().write(path("page.html"));
            QFAIL("the save reported success");
        } catch (const Failure &failure) {
            QCOMPARE(failure.message(),
                     QStringLiteral("Cannot create file \"%1\". %2").arg(path("page.html"), NoSpace));
        }
        expectOldFileKept("page.html");
    }

    void pageAndHistorySavesFail()
    {
        prepareFullDisk("list.txt");
        QVERIFY_THROWS_EXCEPTION(Failure, TextListFile::write(path("list.txt"), {"<html>", "</html>"}));
        expectOldFileKept("list.txt");
        // No new prepareFullDisk() is needed: the failed write before left the disk as full as it
        // was.
        HistoryList history;
        history.add(QStringLiteral("https://example.org/"));
        QVERIFY_THROWS_EXCEPTION(Failure, history.save(path("list.txt")));
        expectOldFileKept("list.txt");
    }

    void settingsWriteFails()
    {
        prepareFullDisk("TAGLW.ini");
        IniFile ini(path("TAGLW.ini"));
        try {
            ini.writeString("Main", "Key", "value");
            QFAIL("the settings write reported success");
        } catch (const Failure &failure) {
            QCOMPARE(failure.message(), "Unable to write to " + path("TAGLW.ini") + ". " + NoSpace);
        }
        expectOldFileKept("TAGLW.ini");
    }

    // Written in place (a folder that takes no new files): the room is
    // reserved before the first old byte changes.
    void inPlaceWriteFailsWhole()
    {
        prepareFullDisk("TAGLW.ini");
        // 64 KB in place of 30 bytes needs new blocks, and the disk has none.
        const QByteArray longer(64 * 1024, 'n');
        QCOMPARE(WholeFileWrite::writeInPlace(path("TAGLW.ini"), longer), Outcome::failure(NoSpace));
        expectOldFileKept("TAGLW.ini");
        // Five bytes fit in the block the file already owns, so this succeeds on the same full
        // disk. The old tail has to be cut off as well, or 30 bytes would remain.
        QCOMPARE(WholeFileWrite::writeInPlace(path("TAGLW.ini"), "short"), Outcome::success());
        QCOMPARE(fileBytes(path("TAGLW.ini")), QByteArray("short"));
    }

    // The skeleton fails at its first write; the table page, made as it is
    // written, stops part-way.
    void commandLineGeneratorFails()
    {
        // The input lives outside the small mount, where it would take up room and be deleted by
        // cleanup() between the runs.
        QTemporaryDir tables;
        QByteArray csv = "n;text\n";
        // The rows come to about 489 KB, well over the 64 KB left free for the second run.
        for (int i = 0; i < 20000; ++i) csv += QByteArray::number(i) + ";a row of the table\n";
        writeFile(tables.filePath("rows.csv"), csv);
        const QList<std::pair<QStringList, qint64>> runs{{{"skeleton", "--title", "T"}, 0},
                                                         {{"table", tables.filePath("rows.csv")}, 64 * 1024}};
        for (const auto &[command, roomLeft] : runs) {
            prepareFullDisk("out.html", roomLeft);
            QProcess process;
            process.start(QStringLiteral(TAGLOOM_BINARY_DIR "/bin/tagloom-gen"), command + QStringList{"-o", path("out.html")});
            QVERIFY(process.waitForFinished(60000));
            QCOMPARE(process.exitCode(), 1);
            QCOMPARE(QString::fromUtf8(process.readAllStandardError()),
                     QStringLiteral("tagloom-gen: Cannot create file \"%1\". %2\n").arg(path("out.html"), NoSpace));
            expectOldFileKept("out.html");
            // Qt Test calls cleanup() only after the whole test function. The second run needs the
            // space back before it can place its old file and fill the disk anew.
            cleanup();
        }
    }
};

QTEST_MAIN(FullDiskTest)
#include "test_full_disk.moc"
