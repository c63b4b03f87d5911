/*
 * Drives the main window's address box, contact labels and web windows, and checks what they hand
 * to a scripted launcher that records each target instead of opening it. Addresses travel from
 * "Adr.txt" into the box at start-up, and from the box to the launcher and back to the file on a
 * search. Files for a test must therefore exist before startHidden(). Message boxes and web views
 * are recorded by the same seams, so failures and late creation can be checked too.
 */
#include "build_texts.h"
#include "shell/main_window.h"
#include "support/main_window_fixture.h"
#include "web/preview_window.h"
#include "web/site_launcher_window.h"
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>
#include <QtTest>
#include "support/test_files.h"

namespace {
QStringList entries(const QComboBox *box)
{
    QStringList list;
    for (int i = 0; i < box->count(); ++i)
        list.append(box->itemText(i));
    return list;
}

// Keeps the order of the launches, so a comparison covers both what was opened and when.
QStringList targets(const ScriptedSeams &seams)
{
    QStringList list;
    for (const LaunchRecord &launch : seams.launcher.launches)
        list.append(launch.target);
    return list;
}
} // namespace

class WebWindowTest : public QObject {
    Q_OBJECT
    std::unique_ptr<MainWindowFixture> m_fixture;

    // Goes through the box's edit text and the button, as typing an address and clicking would, so
    // adding, opening and saving all run.
    void search(TForm1 &window, const QString &text)
    {
        window.ComboBox1->setEditText(text);
        window.button(Command::OpenAddress)->click();
    }

private slots:
    void init() { m_fixture = std::make_unique<MainWindowFixture>(); }
    void cleanup() { m_fixture.reset(); }

    void searchAddsOpensAndSaves_data()
    {
        QTest::addColumn<QByteArray>("loaded"); // "Adr.txt" before start-up; empty: no file
        QTest::addColumn<QStringList>("searched");
        QTest::addColumn<QStringList>("listed");
        QTest::addColumn<QByteArray>("saved");
        // An empty address is treated like any other: it is listed, opened and saved as a bare
        // line end.
        QTest::newRow("empty box") << QByteArray() << QStringList{""} << QStringList{""} << QByteArray("\r\n");
        QTest::newRow("same address twice") << QByteArray() << QStringList{"www.a.ru", "www.a.ru"}
                                            << QStringList{"www.a.ru", "www.a.ru"}
                                            << QByteArray("www.a.ru\r\nwww.a.ru\r\n");
        QTest::newRow("unsorted file written sorted")
            << QByteArray("www.z.ru\r\nWWW.B.RU\r\n\r\nwww.a.ru\r\n") << QStringList{"mc"}
            << QStringList{"", "mc", "www.a.ru", "WWW.B.RU", "www.z.ru"}
            << QByteArray("\r\nmc\r\nwww.a.ru\r\nWWW.B.RU\r\nwww.z.ru\r\n");
    }
    void searchAddsOpensAndSaves()
    {
        QFETCH(QByteArray, loaded);
        QFETCH(QStringList, searched);
        QFETCH(QStringList, listed);
        QFETCH(QByteArray, saved);
        // The history is read while the window starts, so the file has to be in the current
        // directory before that.
        if (!loaded.isEmpty())
            writeFile("Adr.txt", loaded);
        ScriptedSeams &seams = m_fixture->seams();
        TForm1 &window = m_fixture->startHidden();
        QCOMPARE(window.ComboBox1->currentText(), QString()); // loading fills the list only
        for (const QString &text : searched)
            search(window, text);
        QCOMPARE(entries(window.ComboBox1), listed);
        QCOMPARE(targets(seams), searched);
        for (const LaunchRecord &launch : seams.launcher.launches) {
            QCOMPARE(launch.owner, &window);
            QCOMPARE(launch.show, ShowMode::Normal);
        }
        QCOMPARE(fileBytes("Adr.txt"), saved);
        QVERIFY(seams.boxes.shown.isEmpty());
    }

    // Up and Down with the list closed only show the entries; Enter opens what
    // the box shows, without adding it to the history.
    void arrowKeysOpenNothingAndEnterOpensTheBoxsText()
    {
        writeFile("Adr.txt", "c.ru\r\na.ru\r\nb.ru\r\n");
        ScriptedSeams &seams = m_fixture->seams();
        TForm1 &window = m_fixture->startHidden();
        window.show();
        QApplication::setActiveWindow(&window);
        // Key clicks are sent to the window itself, so it must be active and the box focused
        // before the first one.
        QVERIFY(QTest::qWaitForWindowActive(&window));
        window.ComboBox1->setFocus();
        // The list is sorted and nothing is chosen at first: three Downs pass a.ru, b.ru and c.ru,
        // the fourth stays at the end, and Up returns to b.ru.
        for (const Qt::Key key : {Qt::Key_Down, Qt::Key_Down, Qt::Key_Down, Qt::Key_Down, Qt::Key_Up})
            QTest::keyClick(window.windowHandle(), key);
        QCOMPARE(window.ComboBox1->currentText(), QStringLiteral("b.ru"));
        QVERIFY(seams.launcher.launches.isEmpty());

        QTest::keyClick(window.windowHandle(), Qt::Key_Return);
        QCOMPARE(targets(seams), QStringList{"b.ru"});
        QCOMPARE(seams.launcher.launches[0].owner, &window);
        QCOMPARE(seams.launcher.launches[0].show, ShowMode::Normal);
        QVERIFY(window.ComboBox1->hasFocus());

        QTest::keyClick(window.windowHandle(), Qt::Key_Up);
        // The keypad's Enter is a different key from Return and must open the shown text as well.
        QTest::keyClick(window.windowHandle(), Qt::Key_Enter, Qt::KeypadModifier);
        QCOMPARE(targets(seams), (QStringList{"b.ru", "a.ru"}));

        // Opening an entry neither adds nor saves.
        QCOMPARE(entries(window.ComboBox1), (QStringList{"a.ru", "b.ru", "c.ru"}));
        // The file still has its old unsorted order, which shows that neither loading nor opening
        // an entry rewrote it.
        QCOMPARE(fileBytes("Adr.txt"), QByteArray("c.ru\r\na.ru\r\nb.ru\r\n"));
    }

    void historyFileFailures()
    {
        // A directory of this name can't be opened as a file, so both the load at start-up and the
        // later save fail.
        QVERIFY(QDir::current().mkdir("Adr.txt"));
        ScriptedSeams &seams = m_fixture->seams();
        TForm1 &window = m_fixture->startHidden();
        QCOMPARE(window.ComboBox1->count(), 0);
        // The failed load is reported once and leaves an empty list, and the window still starts.
        QCOMPARE(seams.boxes.shown.size(), 1);
        QVERIFY(seams.boxes.shown[0].text.contains("Adr.txt"));

        // A failed save comes after the address was added and opened.
        search(window, "www.a.ru");
        QCOMPARE(entries(window.ComboBox1), QStringList{"www.a.ru"});
        QCOMPARE(targets(seams), QStringList{"www.a.ru"});
        QCOMPARE(seams.boxes.shown.size(), 2);
        QCOMPARE(seams.boxes.shown[1].caption, QStringLiteral("Tagloom 3.0"));
        QVERIFY(seams.boxes.shown[1].text.contains("Adr.txt"));
    }

    void contactLabelsOpenTheAuthorsAddresses()
    {
        ScriptedSeams &seams = m_fixture->seams();
        TForm1 &window = m_fixture->startHidden();
        window.show();
        QTest::mouseClick(window.Label2, Qt::LeftButton);
        QTest::mouseClick(window.Label3, Qt::LeftButton);
        QCOMPARE(targets(seams), (QStringList{QString::fromUtf8(BuildTexts::AuthorWeb),
                                              "mailto:" + QString::fromUtf8(BuildTexts::AuthorEmail)}));
        // Contact pages are opened maximised, unlike searched addresses, and the check of the box
        // below shows that they don't enter the history.
        for (const LaunchRecord &launch : seams.launcher.launches) {
            QCOMPARE(launch.owner, &window);
            QCOMPARE(launch.show, ShowMode::Maximised);
        }
        QCOMPARE(window.ComboBox1->count(), 0);
    }

    void siteLauncherShowsWithoutBlocking()
    {
        ScriptedSeams &seams = m_fixture->seams();
        TForm1 &window = m_fixture->startHidden();
        TForm3 sites;
        WindowSet set;
        set.form3 = &sites;
        window.setWindowSet(set);
        window.show();
        QVERIFY(sites.isHidden());
        // Were the window shown modally, click() would not return until it was closed, and the
        // checks below would not be reached.
        window.button(Command::Sites)->click();
        QVERIFY(sites.isVisible());
        sites.Edit1->setText("kept");
        window.button(Command::Sites)->click();
        QVERIFY(sites.isVisible());
        // Closing only hides the window: the text typed before must still be there when the button
        // shows it again.
        QVERIFY(sites.close());
        window.button(Command::Sites)->click();
        QVERIFY(sites.isVisible());
        QCOMPARE(sites.Edit1->text(), QStringLiteral("kept"));
        QVERIFY(seams.launcher.launches.isEmpty());
    }

    void previewWindowShowsFromBothCommands_data()
    {
        QTest::addColumn<Command>("command");
        QTest::newRow("Просмотр") << Command::Preview;
        QTest::newRow("Интернет") << Command::Internet;
    }
    void previewWindowShowsFromBothCommands()
    {
        QFETCH(Command, command);
        ScriptedSeams &seams = m_fixture->seams();
        TForm1 &window = m_fixture->startHidden();
        TForm2 preview;
        WindowSet set;
        set.form2 = &preview;
        window.setWindowSet(set);
        window.show();
        // The main window alone must not create a web view; the first one comes with the preview
        // window.
        QCOMPARE(seams.webViews.created, 0);
        window.button(command)->click();
        QVERIFY(preview.isVisible());
        QVERIFY(preview.isMaximized());
        QTRY_COMPARE(seams.webViews.created, 1); // the view comes just after the window shows
        QVERIFY(preview.close());
        window.button(command)->click();
        QVERIFY(preview.isVisible());
        // Closing and showing the window again keeps the count at 1, so the existing view is used
        // again.
        QCOMPARE(seams.webViews.created, 1);
    }
};

QTEST_MAIN(WebWindowTest)
#include "test_web_window.moc"
