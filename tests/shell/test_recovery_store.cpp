/*
 * Exercises the store that keeps copies of unsaved text on disk, working against real files and
 * locks in a temporary folder. Texts go in through keep() with a header and come back through
 * load() or keptEntries(). Running copies are written directly with RecoveryCopyFile, so that the
 * store can be made to take over those whose program has ended. The last tests follow the kept
 * entries into the texts and the dialog that present them. The order of entries, newest first, is
 * relied on throughout.
 */
#include "platform/failure.h"
#include "shell/recovery_folder.h"
#include "shell/recovery_list_dialog.h"
#include "shell/recovery_list_texts.h"
#include "shell/recovery_store.h"
#include "support/scripted_seams.h"
#include "support/test_files.h"
#include <QDir>
#include <QLockFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTreeWidget>
#include <QtTest>

namespace {
// Builds a header with fixed values for tests where only the moment and the path matter. The bytes
// field is not filled in here; keep() sets it from the text, as the round-trip test checks.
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

// Fixed and in UTC, so comparing a loaded moment with it does not depend on the machine's time
// zone.
const QDateTime kMoment(QDate(2004, 3, 5), QTime(9, 7, 3), Qt::UTC);
} // namespace

// The recovery folder on disk: the copy format, the kept texts and their limit,
// running copies left behind, and the texts the list shows.
class RecoveryStoreTest : public QObject {
    Q_OBJECT
    std::unique_ptr<QTemporaryDir> dir;
    // Several levels below the temporary folder, and none of them exist at first, so the store has
    // to create the whole path itself.
    QString folder() const { return dir->filePath(QStringLiteral("state/tagloom/recovery")); }

private slots:
    void init() { dir = std::make_unique<QTemporaryDir>(); }

    void folderFollowsTheStateHome_data()
    {
        QTest::addColumn<QString>("stateHome");
        QTest::addColumn<QString>("expected");
        QTest::newRow("set") << "/var/state" << "/var/state/tagloom/recovery";
        QTest::newRow("unset") << "" << "/home/u/.local/state/tagloom/recovery";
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
        // The save path holds a line break as well, which the header must carry without being
        // split by it.
        QTest::newRow("beyond windows-1251, lone CR and LF")
            << QByteArray("中文 ✓ 😀\rone\ntwo\r\n\r\n") << QStringLiteral("/tmp/a\nb.html");
        // The text imitates a copy's own first lines, so the reader must not look for a header
        // again once the real one has ended.
        QTest::newRow("looks like a header") << QByteArray("tagloom-recovery 1\n{\"bytes\":0}\n") << QString();
        QTest::newRow("empty") << QByteArray() << QString();
    }
    void aKeptTextComesBackByteForByte()
    {
        QFETCH(QByteArray, text);
        QFETCH(QString, savePath);
        RecoveryStore store(folder());
        QString kept;
        QCOMPARE(store.keep(headerAt(kMoment, savePath), text, &kept), std::nullopt);
        const RecoveryCopyFile::Contents contents = store.load(kept);
        QCOMPARE(contents.utf8, text);
        QCOMPARE(contents.header.saved, kMoment);
        QCOMPARE(contents.header.savePath, savePath);
        QCOMPARE(contents.header.encoding, QStringLiteral("UTF-8"));
        QCOMPARE(contents.header.lineEnds, QStringLiteral("CRLF"));
        // The header counts bytes of UTF-8, not characters, so for Cyrillic text it is larger than
        // the number of letters.
        QCOMPARE(contents.header.bytes, qint64(text.size()));
    }

    void aDamagedCopyIsRefused()
    {
        RecoveryStore store(folder());
        QString kept;
        QCOMPARE(store.keep(headerAt(kMoment), "abcdef", &kept), std::nullopt);
        QByteArray bytes = fileBytes(kept);
        // The header still promises 6 bytes while only 4 are left, and load() must throw rather
        // than return a shortened text.
        bytes.chop(2);
        writeFile(kept, bytes);
        QVERIFY_THROWS_EXCEPTION(Failure, store.load(kept));
        writeFile(kept, "plain text");
        // Listing is more lenient than loading: a file that is no recovery copy is left out and
        // does not make the whole list fail.
        QVERIFY(store.keptEntries().isEmpty());
    }

    // Equal moments keep the order the copies were made in.
    void theNewestTwentyAreKept()
    {
        RecoveryStore store(folder());
        // The integer division gives neighbouring copies the same second: 2 and 3 both get 1, 4
        // and 5 both get 2. Time alone therefore cannot order them.
        for (int i = 1; i <= 25; ++i)
            QCOMPARE(store.keep(headerAt(kMoment.addSecs(i / 2)), QByteArray("text ") + QByteArray::number(i)),
                     std::nullopt);
        const QList<RecoveryStore::Entry> entries = store.keptEntries();
        QCOMPARE(entries.size(), RecoveryStore::KeptLimit);
        // Entry 0 is "text 25" and entry 19 is "text 6"; the five oldest are gone.
        for (int i = 0; i < entries.size(); ++i)
            QCOMPARE(entries[i].start, QByteArray("text ") + QByteArray::number(25 - i));
        // Counting the files shows that the surplus copies were deleted from disk and not merely
        // hidden from the list.
        QCOMPARE(QDir(folder()).entryList(QDir::Files).size(), RecoveryStore::KeptLimit);
    }

    void aRunningCopyIsTakenOverOnlyWhenItsProgramHasEnded()
    {
        RecoveryStore store(folder());
        // The folder must exist before QLockFile can create a lock in it. An empty result means
        // success.
        QVERIFY(!store.makeFolder());
        // A program that runs holds its lock.
        QLockFile alive(store.lockPath(QStringLiteral("alive")));
        // Zero turns off expiry by age, so only the end of the owning process can make this lock
        // stale.
        alive.setStaleLockTime(0);
        QVERIFY(alive.tryLock(0));
        QCOMPARE(RecoveryCopyFile::write(store.runningCopyPath(QStringLiteral("alive")), headerAt(kMoment), "mine"),
                 std::nullopt);
        // A program that was killed left its lock behind.
        QProcess ended;
        // A process that has run and been waited for supplies a real id that no longer belongs to
        // a running program.
        ended.start(QStringLiteral("true"));
        QVERIFY(ended.waitForStarted());
        const qint64 endedPid = ended.processId();
        QVERIFY(ended.waitForFinished());
        // This is the layout QLockFile writes: process id, application name, host name. The host
        // must be this machine's, because the id of a process on another host cannot be checked.
        writeFile(store.lockPath(QStringLiteral("killed")),
                  QByteArray::number(endedPid) + "\ntagloom\n" + QSysInfo::machineHostName().toUtf8() + '\n');
        // Saved a minute before the others, which fixes its place in the result below.
        QCOMPARE(RecoveryCopyFile::write(store.runningCopyPath(QStringLiteral("killed")), headerAt(kMoment.addSecs(-60)),
                                         "killed"),
                 std::nullopt);
        // And one ended before its lock was made.
        QCOMPARE(RecoveryCopyFile::write(store.runningCopyPath(QStringLiteral("unlocked")), headerAt(kMoment), "unlocked"),
                 std::nullopt);

        // The returned paths are those of the kept copies, newest first, and can be passed
        // straight to load().
        const QStringList taken = store.takeOverLeftBehind();
        QCOMPARE(taken.size(), 2);
        QCOMPARE(store.load(taken[0]).utf8, QByteArray("unlocked"));
        QCOMPARE(store.load(taken[1]).utf8, QByteArray("killed"));
        QCOMPARE(store.keptEntries().size(), 2);
        QVERIFY(QFile::exists(store.runningCopyPath(QStringLiteral("alive"))));
        // Taking over removes the running copy and its lock, so the same text is not taken again
        // next time.
        QVERIFY(!QFile::exists(store.runningCopyPath(QStringLiteral("killed"))));
        QVERIFY(!QFile::exists(store.lockPath(QStringLiteral("killed"))));

        alive.unlock();
        // Once the lock is released, the "alive" copy counts as left behind too. The call after it
        // finds nothing, as each copy is taken over once.
        QCOMPARE(store.takeOverLeftBehind().size(), 1);
        QVERIFY(store.takeOverLeftBehind().isEmpty());
    }

    void firstLineOfTheList_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<QString>("expected");
        QTest::newRow("blank lines first") << QByteArray("\r\n  \r\n\t<html lang=\"ru\">  \r\n<head>") << "<html lang=\"ru\">";
        QTest::newRow("lone CR") << QByteArray("Заголовок\rвторая") << "Заголовок";
        QTest::newRow("empty") << QByteArray() << "";
        // Eighty characters at most are shown: 79 of the text and the ellipsis.
        QTest::newRow("long") << QByteArray(100, 'x') << QString(79, u'x') + u'…';
        // Each emoji takes two UTF-16 units. A cut at 79 would fall inside the first one, so the
        // whole pair is dropped and 78 units remain.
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
        // The expected dates below are in the Russian form, so the locale is set here and not
        // taken from the machine.
        seams.setTimeLocale(QLocale(QLocale::Russian, QLocale::Russia));
        RecoveryStore store(folder());
        // Local time, unlike kMoment, because the list shows local time and the expected text must
        // hold in any zone.
        RecoveryCopyHeader older = headerAt(QDateTime(QDate(2004, 3, 5), QTime(9, 7, 3)));
        older.characters = 12;
        QCOMPARE(store.keep(older, "\r\n<p>Старый</p>"), std::nullopt);
        RecoveryCopyHeader newer = headerAt(QDateTime(QDate(2004, 3, 6), QTime(10, 0, 0)));
        newer.characters = 7;
        QCOMPARE(store.keep(newer, "Новый\r\n"), std::nullopt);

        const QList<RecoveryStore::Entry> entries = store.keptEntries();
        QCOMPARE(RecoveryListTexts::row(entries[0]), (QStringList{"06.03.2004 10:00:00", "7", "Новый"}));
        QCOMPARE(RecoveryListTexts::row(entries[1]), (QStringList{"05.03.2004 09:07:03", "12", "<p>Старый</p>"}));

        RecoveryListDialog dialog(entries, nullptr);
        auto *list = dialog.findChild<QTreeWidget *>(QStringLiteral("RecoveryList"));
        QVERIFY(list);
        QCOMPARE(list->headerItem()->text(2), QStringLiteral("Первая строка"));
        QCOMPARE(list->topLevelItemCount(), 2);
        // The markup appears as plain characters in the row, so a first line that is HTML stays
        // recognisable.
        QCOMPARE(list->topLevelItem(1)->text(2), QStringLiteral("<p>Старый</p>"));
        // The newest entry is already chosen when the dialog is built, before it is shown or
        // clicked.
        QCOMPARE(dialog.chosenPath(), entries[0].path);
        QVERIFY(RecoveryListTexts::offerText(entries[0]).contains(QStringLiteral("06.03.2004 10:00:00")));
        QVERIFY(RecoveryListTexts::offerText(entries[0]).endsWith(QStringLiteral("Восстановить его сейчас?")));
    }
};

// The dialog test creates widgets, so the full application object is needed.
QTEST_MAIN(RecoveryStoreTest)
#include "test_recovery_store.moc"
