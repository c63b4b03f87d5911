/*
 * Runs the recovery store against real files in a temporary folder. Texts go in through keep(), or
 * as running copies written directly or by a RunningCopyWriter, and are read back through load(),
 * keptEntries() and takeOverLeftBehind(). Besides the contents, the tests look at what lies on
 * disk: file modes, ownership, lock files and the number of copies. The last tests follow the
 * entries into the texts and the dialog that offer them to the user.
 */
#include "base/failure.h"
#include "recovery/recovery_folder.h"
#include "recovery/recovery_list_dialog.h"
#include "recovery/recovery_list_texts.h"
#include "recovery/recovery_store.h"
#include "recovery/running_copy_writer.h"
#include "support/scripted_seams.h"
#include "support/test_files.h"
#include <QDir>
#include <QLockFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTreeWidget>
#include <QtTest>
#include <sys/stat.h>
#include <unistd.h>

namespace {
// The character count is a fixed 3 whatever the text, and bytes is not set here, so a test that
// needs a true value must set it or get it from the store.
RecoveryCopyHeader headerAt(const QDateTime &saved, const QString &savePath = QString())
{
    RecoveryCopyHeader header;
    header.saved = saved;
    header.savePath = savePath;
    header.encoding = QStringLiteral("UTF-8");
    header.lineEnds = QStringLiteral("CRLF");
    header.characters = 3;
    return header;
}

const QDateTime kMoment(QDate(2004, 3, 5), QTime(9, 7, 3), Qt::UTC);
} // namespace

// The recovery folder on disk: the copy format, the kept texts and their limit,
// running copies left behind, and the texts the list shows.
class RecoveryStoreTest : public QObject {
    Q_OBJECT
    std::unique_ptr<QTemporaryDir> dir;
    // Several levels below the temporary folder and not created by init(), so the store has to
    // make the whole path itself.
    QString folder() const { return dir->filePath(QStringLiteral("state/tagloom/recovery")); }

private slots:
    // Runs before every test and every data row, so no copies carry over; replacing the pointer
    // deletes the previous folder.
    void init() { dir = std::make_unique<QTemporaryDir>(); }

    void folderFollowsTheStateHome_data()
    {
        QTest::addColumn<QString>("stateHome");
        QTest::addColumn<QString>("expected");
        QTest::newRow("set") << "/var/state" << "/var/state/tagloom/recovery";
        QTest::newRow("unset") << "" << "/home/u/.local/state/tagloom/recovery";
        // Only an absolute state home counts; a relative one would depend on the current folder,
        // so it is treated as unset.
        QTest::newRow("relative, ignored") << "state" << "/home/u/.local/state/tagloom/recovery";
    }
    void folderFollowsTheStateHome()
    {
        QFETCH(QString, stateHome);
        QFETCH(QString, expected);
        QCOMPARE(RecoveryFolder::choosePath(stateHome, QStringLiteral("/home/u")), expected);
    }

    void aKeptTextComesBackByteForByte_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<QString>("savePath");
        QTest::newRow("Cyrillic with CR LF") << QByteArray("<p>Привет, мир!</p>\r\n<p>Ещё</p>\r\n")
                                             << QStringLiteral("/home/u/страница.html");
        // The line feed in the save path must not break the header apart, and the mixed line ends
        // must come back unchanged.
        QTest::newRow("beyond windows-1251, lone CR and LF")
            << QByteArray("中文 ✓ 😀\rone\ntwo\r\n\r\n") << QStringLiteral("/tmp/a\nb.html");
        // The text imitates the start of a copy and claims 0 bytes; it must still be returned as
        // text, not read as a second header.
        QTest::newRow("looks like a header") << QByteArray("tagloom-recovery 1\n{\"bytes\":0}\n") << QString();
        QTest::newRow("empty") << QByteArray() << QString();
    }
    void aKeptTextComesBackByteForByte()
    {
        QFETCH(QByteArray, text);
        QFETCH(QString, savePath);
        RecoveryStore store(folder());
        QString kept;
        QCOMPARE(store.keep(headerAt(kMoment, savePath), text, &kept), Outcome::success());
        const RecoveryCopyFile::Contents contents = store.load(kept);
        QCOMPARE(contents.utf8, text);
        QCOMPARE(contents.header.saved, kMoment);
        QCOMPARE(contents.header.savePath, savePath);
        QCOMPARE(contents.header.encoding, QStringLiteral("UTF-8"));
        QCOMPARE(contents.header.lineEnds, QStringLiteral("CRLF"));
        // The caller did not supply this number: it has to be the length in UTF-8 bytes, not in
        // characters, and 0 for the empty text.
        QCOMPARE(contents.header.bytes, qint64(text.size()));
    }

    void aDamagedCopyIsRefused()
    {
        RecoveryStore store(folder());
        QString kept;
        QCOMPARE(store.keep(headerAt(kMoment), "abcdef", &kept), Outcome::success());
        QByteArray bytes = fileBytes(kept);
        // The file is now two bytes shorter than it was written. Loading must throw instead of
        // handing back a cut text as if it were whole.
        bytes.chop(2);
        writeFile(kept, bytes);
        QVERIFY_THROWS_EXCEPTION(Failure, store.load(kept));
        writeFile(kept, "plain text");
        // Listing is more lenient than loading: a file that is no copy is left out, and the call
        // does not throw.
        QVERIFY(store.keptEntries().isEmpty());
    }

    // Equal moments keep the order the copies were made in.
    void theNewestTwentyAreKept()
    {
        RecoveryStore store(folder());
        // i / 2 gives neighbours the same second: 2 and 3 are both at +1 s, 24 and 25 both at +12
        // s. The time alone therefore cannot settle the order.
        for (int i = 1; i <= 25; ++i)
            QCOMPARE(store.keep(headerAt(kMoment.addSecs(i / 2)), QByteArray("text ") + QByteArray::number(i)),
                     Outcome::success());
        const QList<RecoveryStore::Entry> entries = store.keptEntries();
        QCOMPARE(entries.size(), RecoveryStore::KeptLimit);
        // Newest first: entry 0 is "text 25", and with a limit of 20 the last one is "text 6", so
        // texts 1 to 5 are gone.
        for (int i = 0; i < entries.size(); ++i)
            QCOMPARE(entries[i].start, QByteArray("text ") + QByteArray::number(25 - i));
        // Counts the files themselves, since a list cut to the limit would hide older copies still
        // on disk.
        QCOMPARE(QDir(folder()).entryList(QDir::Files).size(), RecoveryStore::KeptLimit);
    }

    // Unsaved text is for its owner alone: the folder 0700 (an existing one of
    // the user's closed), every copy 0600, also where an older copy was open.
    void copiesAreForTheirOwnerAlone_data()
    {
        QTest::addColumn<int>("folderBefore"); // -1: missing
        QTest::addColumn<int>("runningBefore"); // -1: none yet
        QTest::newRow("new folder") << -1 << -1;
        QTest::newRow("open folder, open copy") << 0755 << 0644;
        QTest::newRow("folder open to all") << 0777 << -1;
        QTest::newRow("private already") << 0700 << 0600;
    }
    void copiesAreForTheirOwnerAlone()
    {
        QFETCH(int, folderBefore);
        QFETCH(int, runningBefore);
        // With umask 022 a file or folder made without care would come out as 0644 or 0755, so the
        // checks do not pass merely because the tester's umask is strict. The umask belongs to the
        // whole process and is put back after the writing.
        const mode_t umaskBefore = ::umask(022);
        const auto modeOf = [](const QString &path) {
            // The mask drops the file type and keeps the permission, set-id and sticky bits; -1
            // for a failed stat cannot equal an expected mode.
            struct stat info {};
            return ::stat(QFile::encodeName(path).constData(), &info) == 0 ? int(info.st_mode & 07777) : -1;
        };
        RecoveryStore store(folder());
        const QString running = store.runningCopyPath(QStringLiteral("s"));
        if (folderBefore >= 0) {
            QVERIFY(QDir().mkpath(folder()));
            // chmod is not subject to the umask, whereas a mode asked for at creation is: 0777
            // would become 0755.
            QVERIFY(::chmod(QFile::encodeName(folder()).constData(), mode_t(folderBefore)) == 0);
        }
        if (runningBefore >= 0) {
            writeFile(running, "older copy");
            QVERIFY(::chmod(QFile::encodeName(running).constData(), mode_t(runningBefore)) == 0);
        }
        QString kept;
        QCOMPARE(store.keep(headerAt(kMoment), "секрет", &kept), Outcome::success());
        {
            // The modes are read only after finish() and after the writer is gone, so the check
            // does not race with a write still under way.
            RunningCopyWriter writer;
            writer.put({running, false, headerAt(kMoment), "секрет"});
            writer.finish();
        }
        ::umask(umaskBefore);
        QCOMPARE(modeOf(folder()), 0700);
        QCOMPARE(modeOf(kept), 0600);
        QCOMPARE(modeOf(running), 0600);
        QCOMPARE(store.load(running).utf8, QByteArray("секрет"));
    }

    void aFolderOfAnotherUserIsRefused()
    {
        // Root gives a folder away; anyone else finds the root folder owned by root.
        QString foreign = QStringLiteral("/");
        // Only root may give a folder to another user, so the other user's folder depends on who
        // runs the test. 65534 merely has to differ from the user running it.
        if (::geteuid() == 0) {
            foreign = folder();
            QVERIFY(QDir().mkpath(foreign));
            QVERIFY(::chown(QFile::encodeName(foreign).constData(), 65534, 65534) == 0);
        }
        QVERIFY(RecoveryFolder::makePrivate(foreign).reason().contains(
            QStringLiteral("принадлежит другому пользователю")));
        RecoveryStore store(foreign);
        // The refusal must reach the callers: keeping fails, and listing gives nothing rather than
        // throwing.
        QVERIFY(store.keep(headerAt(kMoment), "секрет").failed());
        QVERIFY(store.keptEntries().isEmpty());
    }

    // Three running copies are set up: one whose lock is held, one whose lock names an ended
    // process, and one with no lock. Only the last two may be taken over, and each just once.
    void aRunningCopyIsTakenOverOnlyWhenItsProgramHasEnded()
    {
        RecoveryStore store(folder());
        QVERIFY(store.makeFolder().succeeded());
        // A program that runs holds its lock.
        QLockFile alive(store.lockPath(QStringLiteral("alive")));
        // Zero turns off judging a lock by its age, so a program that runs for long does not lose
        // its lock.
        alive.setStaleLockTime(0);
        QVERIFY(alive.tryLock(0));
        QCOMPARE(RecoveryCopyFile::write(store.runningCopyPath(QStringLiteral("alive")), headerAt(kMoment), "mine"),
                 Outcome::success());
        // A program that was killed left its lock behind.
        QProcess ended;
        ended.start(QStringLiteral("true"));
        QVERIFY(ended.waitForStarted());
        // Read while the process is known to have started, because QProcess reports 0 once it has
        // ended. Waiting for the end also reaps the process, so the number no longer belongs to a
        // running one.
        const qint64 endedPid = ended.processId();
        QVERIFY(ended.waitForFinished());
        // Follows the layout of QLockFile: process number, program name, host name. The host must
        // be this machine's, since a process number can be checked only on the machine it came
        // from.
        writeFile(store.lockPath(QStringLiteral("killed")),
                  QByteArray::number(endedPid) + "\ntagloom\n" + QSysInfo::machineHostName().toUtf8() + '\n');
        QCOMPARE(RecoveryCopyFile::write(store.runningCopyPath(QStringLiteral("killed")), headerAt(kMoment.addSecs(-60)),
                                         "killed"),
                 Outcome::success());
        // And one ended before its lock was made.
        QCOMPARE(RecoveryCopyFile::write(store.runningCopyPath(QStringLiteral("unlocked")), headerAt(kMoment), "unlocked"),
                 Outcome::success());

        const QStringList taken = store.takeOverLeftBehind();
        QCOMPARE(taken.size(), 2);
        // Newest first: "unlocked" was saved at kMoment, "killed" 60 seconds earlier.
        QCOMPARE(store.load(taken[0]).utf8, QByteArray("unlocked"));
        QCOMPARE(store.load(taken[1]).utf8, QByteArray("killed"));
        QCOMPARE(store.keptEntries().size(), 2);
        QVERIFY(QFile::exists(store.runningCopyPath(QStringLiteral("alive"))));
        QVERIFY(!QFile::exists(store.runningCopyPath(QStringLiteral("killed"))));
        // The lock goes together with its copy, so no lock without a copy is left in the folder.
        QVERIFY(!QFile::exists(store.lockPath(QStringLiteral("killed"))));

        // With the lock released, the copy that was left alone becomes one left behind: the next
        // call takes it, and the one after finds nothing.
        alive.unlock();
        QCOMPARE(store.takeOverLeftBehind().size(), 1);
        QVERIFY(store.takeOverLeftBehind().isEmpty());
    }

    void firstLineOfTheList_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<QString>("expected");
        // Lines of blanks only are skipped, and the first line with text loses the blanks around
        // it.
        QTest::newRow("blank lines first") << QByteArray("\r\n  \r\n\t<html lang=\"ru\">  \r\n<head>") << "<html lang=\"ru\">";
        QTest::newRow("lone CR") << QByteArray("Заголовок\rвторая") << "Заголовок";
        QTest::newRow("empty") << QByteArray() << "";
        // 79 characters and the ellipsis make 80, the longest text shown.
        QTest::newRow("long") << QByteArray(100, 'x') << QString(79, u'x') + u'…';
        // Each emoji takes two UTF-16 units, so cutting after 79 would keep half of the first one.
        // The cut moves back to 78 instead.
        QTest::newRow("long, pair at the cut") << QByteArray(78, 'x') + QByteArray("😀😀😀")
                                               << QString(78, u'x') + u'…';
    }
    void firstLineOfTheList()
    {
        QFETCH(QByteArray, text);
        QFETCH(QString, expected);
        QCOMPARE(RecoveryListTexts::firstLine(text), expected);
    }

    void theListShowsTimeSizeAndFirstLineNewestFirst()
    {
        ScriptedSeams seams;
        seams.setTimeLocale(QLocale(QLocale::Russian, QLocale::Russia));
        RecoveryStore store(folder());
        // Local time, unlike kMoment, so the expected clock text does not shift with the machine's
        // time zone.
        RecoveryCopyHeader older = headerAt(QDateTime(QDate(2004, 3, 5), QTime(9, 7, 3)));
        // The text below has 15 characters with its line end, so a 12 in the row can only come
        // from the header.
        older.characters = 12;
        QCOMPARE(store.keep(older, "\r\n<p>Старый</p>"), Outcome::success());
        RecoveryCopyHeader newer = headerAt(QDateTime(QDate(2004, 3, 6), QTime(10, 0, 0)));
        newer.characters = 7;
        QCOMPARE(store.keep(newer, "Новый\r\n"), Outcome::success());

        const QList<RecoveryStore::Entry> entries = store.keptEntries();
        QCOMPARE(RecoveryListTexts::row(entries[0]), (QStringList{"06.03.2004 10:00:00", "7", "Новый"}));
        QCOMPARE(RecoveryListTexts::row(entries[1]), (QStringList{"05.03.2004 09:07:03", "12", "<p>Старый</p>"}));

        RecoveryListDialog dialog(entries, nullptr);
        auto *list = dialog.findChild<QTreeWidget *>(QStringLiteral("RecoveryList"));
        QVERIFY(list);
        QCOMPARE(list->headerItem()->text(2), QStringLiteral("Первая строка"));
        QCOMPARE(list->topLevelItemCount(), 2);
        QCOMPARE(list->topLevelItem(1)->text(2), QStringLiteral("<p>Старый</p>"));
        // Nothing has been selected by the test, so the newest copy is the one chosen to begin
        // with.
        QCOMPARE(dialog.chosenPath(), entries[0].path);
        QVERIFY(RecoveryListTexts::offerText(entries[0]).contains(QStringLiteral("06.03.2004 10:00:00")));
        QVERIFY(RecoveryListTexts::offerText(entries[0]).endsWith(QStringLiteral("Восстановить его сейчас?")));
    }
};

QTEST_MAIN(RecoveryStoreTest)
#include "test_recovery_store.moc"
