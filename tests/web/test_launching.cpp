/*
 * Checks how a typed or listed target becomes a launch, first as a plan and then as a real start.
 * One test feeds planLaunch a table of strings and compares the kind and the URL or program that
 * come back. Another runs a real SystemLauncher with the current folder and PATH pointed at the
 * same temporary tree, so a file appearing there proves that a process ran, while ScriptedSeams
 * records the error boxes. The last test passes the site table through the planner. The tree is
 * built once, in initTestCase, and shared by the tests.
 */
#include "platform/system_launcher.h"
#include "platform/launch_plan.h"
#include "web/site_table.h"
#include "build_texts.h"
#include "support/scripted_seams.h"
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

namespace {
// QVERIFY returns from the function it stands in, so a failure here is recorded but the caller
// carries on with its next statement.
void writeExecutable(const QString &path, const QByteArray &script)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(script);
    file.close();
    QVERIFY(file.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
}
} // namespace

class LaunchingTest : public QObject {
    Q_OBJECT
    QTemporaryDir m_dir;
    QString m_work;
    QString m_bin;

private slots:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        QDir root(m_dir.path());
        QVERIFY(root.mkpath("work/folder"));
        QVERIFY(root.mkpath("bin"));
        m_work = root.filePath("work");
        m_bin = root.filePath("bin");
        QFile page(m_work + "/page.html");
        QVERIFY(page.open(QIODevice::WriteOnly));
        page.close();
        // The script touches a relative name, so the file appears in whatever folder is current
        // for the process; shellSyntaxRunsNothing makes that the work folder before it looks.
        writeExecutable(m_bin + "/marker", "#!/bin/sh\ntouch started\n");
        // An executable file with a page's name: the table expects it to open as a URL although
        // its permissions would let it run.
        writeExecutable(m_work + "/marked.html", "<HTML></HTML>\n");
    }

    void targetsAreClassified_data()
    {
        QTest::addColumn<QString>("target");
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("opened"); // the URL or the program's file name

        const int url = LaunchPlan::OpenUrl, program = LaunchPlan::StartProgram, nothing = LaunchPlan::Nothing;
        QTest::newRow("web address") << "http://www.example.org/a?b=c" << url << "http://www.example.org/a?b=c";
        // QUrl lowers the case of scheme and host when it parses, hence the different expected
        // text.
        QTest::newRow("secure, upper-case scheme") << "HTTPS://Example.org" << url << "https://example.org";
        QTest::newRow("ftp") << "ftp://ftp.example.org/pub" << url << "ftp://ftp.example.org/pub";
        QTest::newRow("mail") << "mailto:tagloom@example.org" << url << "mailto:tagloom@example.org";
        QTest::newRow("file url") << "file:///tmp" << url << "file:///tmp";
        QTest::newRow("bare www address") << "www.example.org" << url << "http://www.example.org";
        QTest::newRow("relative file") << "page.html" << url << "file://" + m_work + "/page.html";
        QTest::newRow("relative folder") << "folder" << url << "file://" + m_work + "/folder";
        QTest::newRow("absolute file") << m_work + "/page.html" << url << "file://" + m_work + "/page.html";
        QTest::newRow("program on PATH") << "marker" << program << m_bin + "/marker";
        // A program name followed by anything else is refused as a whole, though marker and
        // page.html are both accepted alone.
        QTest::newRow("program with an argument") << "marker page.html" << nothing << "";
        QTest::newRow("empty") << "" << nothing << "";
        QTest::newRow("blank") << "  " << nothing << "";
        QTest::newRow("missing file") << "missing.html" << nothing << "";
        QTest::newRow("unknown scheme") << "javascript:alert(1)" << nothing << "";
        QTest::newRow("bare www alone") << "www." << nothing << "";
        QTest::newRow("command list") << "marker; touch X" << nothing << "";
        QTest::newRow("command substitution") << "$(touch X)" << nothing << "";
        QTest::newRow("backquotes") << "`touch X`" << nothing << "";
        // One file gives two results: reached by a relative path it is opened, while its bare name
        // or its full path starts it.
        QTest::newRow("path to a program opens as a file") << "../bin/marker" << url << "file://" + m_bin + "/marker";
        QTest::newRow("a missing path is no program name") << "nobin/marker" << nothing << "";
        QTest::newRow("full path to a program") << m_bin + "/marker" << program << m_bin + "/marker";
        QTest::newRow("full path to an executable page opens it")
            << m_work + "/marked.html" << url << "file://" + m_work + "/marked.html";
        QTest::newRow("bare domain") << "yandex.ru" << nothing << "";
    }
    void targetsAreClassified()
    {
        QFETCH(QString, target);
        QFETCH(int, kind);
        QFETCH(QString, opened);
        // The working folder and the program folders are arguments, so the rows hold whatever the
        // test process has as its current folder and PATH.
        const LaunchPlan plan = planLaunch(target, m_work, {m_bin});
        QCOMPARE(int(plan.kind), kind);
        if (kind == LaunchPlan::OpenUrl)
            QCOMPARE(plan.url.toString(), opened);
        if (kind == LaunchPlan::StartProgram)
            QCOMPARE(plan.program, opened);
    }

    void shellSyntaxRunsNothing()
    {
        const QString oldDir = QDir::currentPath();
        const QByteArray oldPath = qgetenv("PATH");
        QVERIFY(QDir::setCurrent(m_work));
        // The test folder goes in front of the old PATH, not in its place: the script still needs
        // touch from the system folders.
        qputenv("PATH", (m_bin + ":" + QString::fromLocal8Bit(oldPath)).toLocal8Bit());

        ScriptedSeams seams;
        SystemLauncher launcher;
        const QStringList targets = {"marker; touch X", "$(touch X)", "`touch X`", "marker && touch X",
                                     "marker | touch X", "marker\ntouch X", "x > X"};
        for (const QString &target : targets)
            launcher.open(nullptr, target, ShowMode::Normal);
        QVERIFY(!QFile::exists("started"));
        // Each one is named in an error box instead.
        QCOMPARE(seams.boxes.shown.size(), targets.size());
        for (qsizetype i = 0; i < targets.size(); ++i) {
            QCOMPARE(seams.boxes.shown[i].kind, BoxKind::Error);
            QCOMPARE(seams.boxes.shown[i].text, SystemLauncher::unknownTargetText(targets[i]));
            QVERIFY(seams.boxes.shown[i].text.contains(u'"' + targets[i] + u'"'));
        }

        // A real program start, so anything started before it has had its chance.
        launcher.open(nullptr, QStringLiteral("marker"), ShowMode::Normal);
        QTRY_VERIFY(QFile::exists("started"));
        // Removed so that the next wait can succeed only through a second start, this time by full
        // path.
        QFile::remove("started");
        launcher.open(nullptr, m_bin + "/marker", ShowMode::Normal);
        QTRY_VERIFY(QFile::exists("started"));
        // An empty target is dropped without a word: the count of boxes stays at the seven refused
        // targets.
        launcher.open(nullptr, QString(), ShowMode::Normal);
        QCOMPARE(seams.boxes.shown.size(), targets.size());
        QVERIFY(!QFile::exists("X"));

        qputenv("PATH", oldPath);
        QDir::setCurrent(oldDir);
    }

    void siteTableHoldsFourteenDestinations()
    {
        const QList<SiteItem> &sites = siteTable();
        QCOMPARE(sites.size(), 14);
        QCOMPARE(sites[0].caption, QStringLiteral("Сайт автора"));
        QCOMPARE(sites[0].target, QString::fromUtf8(BuildTexts::AuthorWeb));
        QCOMPARE(sites[1].caption, QStringLiteral("E-mail автора"));
        QCOMPARE(sites[1].target, QStringLiteral("mailto:") + QString::fromUtf8(BuildTexts::AuthorEmail));
        QCOMPARE(sites[5].caption, QStringLiteral("Апорт"));
        QCOMPARE(sites[13].caption, QStringLiteral("mp3Search"));
        for (const SiteItem &site : sites)
            QCOMPARE(int(planLaunch(site.target, m_work, {m_bin}).kind), int(LaunchPlan::OpenUrl));
    }
};

QTEST_GUILESS_MAIN(LaunchingTest)
#include "test_launching.moc"
