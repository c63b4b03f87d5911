// The one writer every file of the program goes through: what it replaces,
// what it keeps, where links lead it, and how it fails.
#include "text/system_reason.h"
#include "text/text_list_file.h"
#include "text/whole_file_write.h"
#include "base/failure.h"
#include <QDir>
#include <QTemporaryDir>
#include <QtTest>
#include <cerrno>
#include <csignal>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {
// Gives "<missing>" instead of empty bytes when the file cannot be opened, so a test can tell an
// absent file from an empty one.
QByteArray bytesOf(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

// A setup that fails ends the whole run through qFatal, because a QVERIFY in a helper would return
// only from the helper and let the test go on. The file is closed on return, so its bytes are
// there for the next step.
void put(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size()) qFatal("cannot write %s", qPrintable(path));
}

// Follows links, as stat does, and keeps the permission bits with setuid, setgid and sticky. Gives
// 0 when the file cannot be examined.
mode_t modeOf(const QString &path)
{
    struct stat info {};
    return ::stat(QFile::encodeName(path).constData(), &info) == 0 ? info.st_mode & 07777 : 0;
}

// Hidden brings in temporary files whose names start with a dot, and System brings in links whose
// target does not exist. Without these flags a leftover file or a dangling link would go unnoticed
// in the checks on folder contents.
QStringList entries(const QString &folder)
{
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
}

// The refusal message is expected to show the name "nobody", so the system must know this id by
// that name.
constexpr uid_t otherUser = 65534; // nobody
} // namespace

// The tests run against the real file system and look at the outcome, the bytes and what else is
// left in the folder. The umask, the file size limit and the signal handler belong to the whole
// process, so tests that change them put them back before comparing results.
class WholeFileWriteTest : public QObject {
    Q_OBJECT
private slots:
    void replacesAndKeepsThePermissions()
    {
        QTemporaryDir dir;
        const QString kept = dir.filePath("kept.html");
        put(kept, "old");
        // Replacing a file by a new one would lose its mode unless the writer carries it over.
        QVERIFY(::chmod(QFile::encodeName(kept).constData(), 0640) == 0);
        QCOMPARE(WholeFileWrite::write(kept, "new bytes"), Outcome::success());
        QCOMPARE(bytesOf(kept), QByteArray("new bytes"));
        QCOMPARE(modeOf(kept), mode_t(0640));

        // A new file gets what the umask leaves of 0666: with 027 that is 0640.
        const mode_t previous = ::umask(027);
        const QString fresh = dir.filePath("fresh.html");
        // The outcome is kept and compared after the umask is restored, since a failed QCOMPARE
        // returns at once and would leave the changed umask to later tests.
        const Outcome written = WholeFileWrite::write(fresh, "");
        ::umask(previous);
        QCOMPARE(written, Outcome::success());
        QCOMPARE(bytesOf(fresh), QByteArray());
        QCOMPARE(modeOf(fresh), mode_t(0640));
        QCOMPARE(entries(dir.path()), (QStringList{"fresh.html", "kept.html"}));
    }

    // Past a file size limit the write stops part-way: the first failed chunk
    // gives the system's reason at once, nothing more is written, and neither
    // the new bytes nor a temporary file are left.
    void aWriteThatStopsPartWayGivesItsReasonAndLeavesNothing()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath("page.html");
        put(path, "old");
        rlimit previous {};
        QCOMPARE(::getrlimit(RLIMIT_FSIZE, &previous), 0);
        // SIGXFSZ ends the process by default; once it is ignored, a write past the limit fails
        // with EFBIG instead.
        const auto previousHandler = std::signal(SIGXFSZ, SIG_IGN);
        WholeFileWrite::Streaming stream;
        // Opened under the old limit, so only the appends meet the small one.
        QCOMPARE(stream.open(path), Outcome::success());
        // Only the soft limit is lowered. The hard limit stays as it was, because an ordinary
        // process could not raise it again afterwards.
        const rlimit small{256 * 1024, previous.rlim_max};
        QCOMPARE(::setrlimit(RLIMIT_FSIZE, &small), 0);
        // 1,048,576 bytes against a limit of 262,144: at most a quarter fits before the write
        // fails.
        const Outcome first = stream.append(QByteArray(1 << 20, 'x'));
        const Outcome second = stream.append("more");
        ::setrlimit(RLIMIT_FSIZE, &previous);
        std::signal(SIGXFSZ, previousHandler);
        QCOMPARE(first, Outcome::failure(systemReason(EFBIG)));
        // Comparing with systemReason alone would also pass if that function gave the wrong text,
        // so the wording is pinned too.
        QCOMPARE(first.reason(), QStringLiteral("File too large"));
        // The first failure sticks: a later append and the commit both return it, so a caller that
        // checks only the commit still learns the cause, and the old file stays in place.
        QCOMPARE(second, first);
        QCOMPARE(stream.commit(), first);
        QCOMPARE(bytesOf(path), QByteArray("old"));
        QCOMPARE(entries(dir.path()), QStringList{"page.html"});
    }

    void devicesAreWrittenDirectlyWithTheirReason()
    {
        QCOMPARE(WholeFileWrite::write(QStringLiteral("/dev/null"), "x"), Outcome::success());
        // /dev/full can be opened but fails every write for lack of space, which shows that the
        // reason comes from the write itself.
        QCOMPARE(WholeFileWrite::write(QStringLiteral("/dev/full"), "x"),
                 Outcome::failure(QStringLiteral("No space left on device")));
    }

    // A link is followed only when it is the user's own. The links stand in a
    // folder others may write, as a shared or temporary folder is; the target
    // is the user's own file.
    void linksAtTheTarget_data()
    {
        QTest::addColumn<QStringList>("owners"); // of each link, from the written name on
        QTest::addColumn<bool>("stickyShared");  // the links' folder: mode 1777 instead of 0777
        QTest::addColumn<bool>("dangling");      // the target does not exist yet
        QTest::addColumn<bool>("followed");
        QTest::newRow("own link") << QStringList{"own"} << false << false << true;
        QTest::newRow("own dangling link") << QStringList{"own"} << true << true << true;
        QTest::newRow("own links in a chain") << QStringList{"own", "own"} << true << false << true;
        // Linux can itself refuse to follow another user's link in a sticky, world-writable
        // folder, but not in a plain 0777 one, so here the refusal has to come from the writer.
        QTest::newRow("another user's link") << QStringList{"other"} << false << false << false;
        QTest::newRow("another user's link, sticky folder") << QStringList{"other"} << true << false << false;
        QTest::newRow("another user's dangling link") << QStringList{"other"} << true << true << false;
        // The first link passes, so the owner must be checked at every step of the chain and not
        // only at the written name.
        QTest::newRow("own link to another user's") << QStringList{"own", "other"} << false << false << false;
    }
    void linksAtTheTarget()
    {
        QFETCH(QStringList, owners);
        QFETCH(bool, stickyShared);
        QFETCH(bool, dangling);
        QFETCH(bool, followed);
        if (owners.contains("other") && ::geteuid() != 0)
            QSKIP("a link of another user can only be made by root (CI runs as root)");
        QTemporaryDir dir;
        const QString shared = dir.filePath("shared");
        QVERIFY(QDir().mkdir(shared));
        // Set by chmod because the mode given when a folder is made is cut down by the umask.
        QCOMPARE(::chmod(QFile::encodeName(shared).constData(), stickyShared ? 01777 : 0777), 0);
        const QString target = dir.filePath("mine.txt");
        if (!dangling) put(target, "secret");
        QStringList links;
        for (int i = 0; i < owners.size(); ++i) links << QDir(shared).filePath(QStringLiteral("Htmltest%1.html").arg(i));
        for (int i = 0; i < owners.size(); ++i) {
            const QByteArray link = QFile::encodeName(links[i]);
            // Each link leads to the next and the last one to the target: with two owners,
            // Htmltest0.html to Htmltest1.html to mine.txt. A link may be made before the thing it
            // names exists.
            QCOMPARE(::symlink(QFile::encodeName(i + 1 < links.size() ? links[i + 1] : target).constData(),
                               link.constData()), 0);
            // lchown changes the owner of the link itself, where chown would follow it to the
            // target.
            if (owners[i] == "other") QCOMPARE(::lchown(link.constData(), otherUser, otherUser), 0);
        }

        const Outcome written = WholeFileWrite::write(links.first(), "page");
        if (followed) {
            QCOMPARE(written, Outcome::success());
            QCOMPARE(bytesOf(target), QByteArray("page"));
        } else {
            QVERIFY(written.failed());
            QVERIFY2(written.reason().contains("символическая ссылка пользователя nobody"), qPrintable(written.reason()));
            // A refused write must neither change an existing target nor create a missing one
            // through the link.
            QCOMPARE(bytesOf(target), dangling ? QByteArray("<missing>") : QByteArray("secret"));
            // The same refusal has to come through TextListFile as a Failure whose message
            // includes the writer's reason.
            const QString message = failureOf(links.first());
            QVERIFY2(message.startsWith("Cannot create file") && message.contains(written.reason()), qPrintable(message));
        }
        // The links must survive in both cases: a followed write changes the target and does not
        // put a regular file in the link's place. The count after this also rules out a temporary
        // file left in the shared folder.
        for (const QString &link : links) QVERIFY(QFileInfo(link).isSymLink());
        QCOMPARE(entries(shared).size(), links.size());
    }

private:
    // An empty string means that nothing was thrown, which then fails the caller's check on the
    // start of the message.
    static QString failureOf(const QString &path)
    {
        try {
            TextListFile::writeBytes(path, "page");
        } catch (const Failure &failure) {
            return failure.message();
        }
        return {};
    }
};

QTEST_GUILESS_MAIN(WholeFileWriteTest)
#include "test_whole_file_write.moc"
