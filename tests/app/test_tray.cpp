/*
 * Minimises the main window, waits until it has gone to the notification area, and then acts on
 * the scripted tray icon by emitting its signals. Hiding happens later, from the event loop, so
 * the tests wait for it with QTRY_VERIFY, whereas a restore is checked straight after the signal.
 * Two tests look only at how the program's arguments are read, as these decide whether it starts
 * hidden. A test that needs a fresh start ends the fixture's window and must then fetch the new
 * one into form.
 */
#include "app/close_sequence.h"
#include "app/start_options.h"
#include "editor/memo.h"
#include "shell/main_window.h"
#include "shell/status_bar.h"
#include "shell/toolbar_panel.h"
#include "shell/tray_feature.h"
#include "support/main_window_fixture.h"
#include <QAction>
#include <QLabel>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QToolButton>
#include <QtTest>

// The program hidden in the notification area and brought back, driven
// through a scripted tray.
class TrayTest : public QObject {
    Q_OBJECT
    std::unique_ptr<MainWindowFixture> fixture;
    // Set by the fixture's callback whenever a window is made, so it goes with the newest window.
    std::unique_ptr<CloseSequence> closeSequence;
    // Borrowed from the fixture, like form. It is still used after fixture->end(), while form has
    // to be assigned again then.
    ScriptedSeams *seams = nullptr;
    TForm1 *form = nullptr;

    // A second start within one test adds an icon to the list, so the last one is the current
    // window's. The list must not be empty, which init() checks.
    ScriptedTrayIcon &icon() { return *seams->tray.icons.last(); }
    QMenu &trayMenu() { return *form->tray().trayMenu; }
    void minimise() { form->showMinimized(); }
    // Asks the window and the tray feature separately, so the two must agree.
    bool hiddenInTray() const { return form->isHidden() && form->tray().isHiddenInTray(); }

private slots:
    void init()
    {
        fixture = std::make_unique<MainWindowFixture>([this](TForm1 &window) {
            closeSequence = CloseSequence::installIn(window);
        });
        seams = &fixture->seams();
        form = &fixture->start();
        // If this fails, Qt Test does not run the test function, so icon() is not called on an
        // empty list.
        QCOMPARE(seams->tray.icons.size(), 1);
    }
    void cleanup()
    {
        // The fixture is torn down while the CloseSequence installed in its window still exists.
        fixture.reset();
        closeSequence.reset();
    }

    void menuHoldsTheExitItemOnly()
    {
        // The menu must also be found by its object name among the window's children, and be the
        // same object as the tray's member.
        QCOMPARE(form->findChild<QMenu *>("trayMenu"), &trayMenu());
        const QList<QAction *> items = trayMenu().actions();
        QCOMPARE(items.size(), 1);
        QCOMPARE(items[0]->objectName(), QStringLiteral("TrayExitItem"));
        QCOMPARE(items[0]->text(), QStringLiteral("Выйти из Tagloom 2.0"));
        QCOMPARE(items[0]->statusTip(), QStringLiteral("HTML"));
        QVERIFY(!icon().isVisible()); // no icon while the window is on screen
    }

    void minimisingHidesToTrayAndDoubleClickRestores_data()
    {
        QTest::addColumn<Qt::WindowState>("onScreen");
        QTest::newRow("normal") << Qt::WindowNoState;
        QTest::newRow("maximised") << Qt::WindowMaximized;
    }
    void minimisingHidesToTrayAndDoubleClickRestores()
    {
        QFETCH(Qt::WindowState, onScreen);
        form->setWindowState(onScreen);
        // Adds the minimised flag to the state already set, so a maximised window is minimised
        // without losing its maximised flag.
        form->setWindowState(onScreen | Qt::WindowMinimized);
        QTRY_VERIFY(hiddenInTray());
        QVERIFY(icon().isVisible());
        QCOMPARE(icon().toolTip, QStringLiteral("Tagloom 2.0"));

        emit icon().doubleClicked();
        QVERIFY(!icon().isVisible());
        QVERIFY(form->isVisible());
        // Whether the window is active depends on the platform, so that flag is left out. What
        // remains must be the state before minimising: a maximised window comes back maximised.
        QCOMPARE(form->windowState() & ~Qt::WindowActive, Qt::WindowStates(onScreen));

        minimise(); // and once more: the way to the tray still works
        QTRY_VERIFY(hiddenInTray());
        QVERIFY(icon().isVisible());
    }

    void clickOpensTheMenuAtThePointer()
    {
        minimise();
        QTRY_VERIFY(hiddenInTray());
        const QPoint pointer(300, 200);
        // Stands for a click with the pointer at (300, 200); the menu has to open with its corner
        // at just that point.
        emit icon().clicked(pointer);
        QVERIFY(trayMenu().isVisible());
        QCOMPARE(trayMenu().pos(), pointer);
        QVERIFY(hiddenInTray()); // a click only opens the menu

        // The double click that follows closes that menu before restoring.
        emit icon().doubleClicked();
        QVERIFY(!trayMenu().isVisible());
        QVERIFY(form->isVisible());
        QVERIFY(!icon().isVisible());
    }

    // Coming back from the tray must not show controls that the user had hidden with the panel
    // toggle.
    void restoreKeepsTheControlsAsTheyWere_data()
    {
        QTest::addColumn<bool>("panelHidden");
        QTest::newRow("panel shown") << false;
        QTest::newRow("panel hidden by the toggle") << true;
    }
    void restoreKeepsTheControlsAsTheyWere()
    {
        QFETCH(bool, panelHidden);
        if (panelHidden)
            form->button(Command::PanelToggle)->click();
        QCOMPARE(form->Panel1->isVisible(), !panelHidden);
        minimise();
        QTRY_VERIFY(hiddenInTray());
        emit icon().doubleClicked();
        QVERIFY(form->isVisible());
        // These three follow the toggle, while the memo and the status bar below stay visible in
        // both rows.
        for (QWidget *control : {static_cast<QWidget *>(form->Panel1), static_cast<QWidget *>(form->Panel2),
                                 static_cast<QWidget *>(form->BitBtn1)})
            QCOMPARE(control->isVisible(), !panelHidden);
        QVERIFY(form->Memo1->isVisible());
        QVERIFY(form->StatusBar1->isVisible());
    }

    void onlyTheFirstActivationAfterAStartWithArgumentsHides()
    {
        // init() has already shown and activated its window, so a new one is needed whose first
        // activation is still to come.
        fixture->end();
        form = &fixture->startHidden();
        // Has to be called before the window is shown, because the activation that follows is the
        // one that hides it.
        form->tray().hideAtFirstActivation();
        MainWindowFixture::showAndActivate(*form);
        QTRY_VERIFY(hiddenInTray());
        QVERIFY(icon().isVisible());

        emit icon().doubleClicked();
        // A second activation: the request to hide was used up by the first, so the window must
        // stay.
        QApplication::setActiveWindow(form);
        QTest::qWait(50); // a queued hide would have run by now
        QVERIFY(form->isVisible());
        QVERIFY(!icon().isVisible());
    }

    void startArgumentsAskForTheTray_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<bool>("hideToTray");
        // The first entry is the program's own name and does not count. Anything after it asks for
        // the tray, even an empty text; only --help or --version standing alone does not.
        QTest::newRow("none") << QStringList{"tagloom"} << false;
        QTest::newRow("a file name") << QStringList{"tagloom", "page.html"} << true;
        QTest::newRow("an empty one") << QStringList{"tagloom", ""} << true;
        QTest::newRow("several") << QStringList{"tagloom", "-x", "y"} << true;
        QTest::newRow("--help with more") << QStringList{"tagloom", "--help", "x"} << true;
        QTest::newRow("--help alone prints") << QStringList{"tagloom", "--help"} << false;
        QTest::newRow("--version alone prints") << QStringList{"tagloom", "--version"} << false;
    }
    void startArgumentsAskForTheTray()
    {
        QFETCH(QStringList, arguments);
        QFETCH(bool, hideToTray);
        QCOMPARE(StartOptions::fromArguments(arguments).hideToTray, hideToTray);
    }

    void openArgumentShowsTheWindow_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<int>("action");
        QTest::addColumn<QString>("openPath");
        QTest::addColumn<bool>("hideToTray");
        QTest::newRow("--open FILE") << QStringList{"tagloom", "--open", "/tmp/a b.html"} << int(StartOptions::StartWindow)
                                     << "/tmp/a b.html" << false;
        QTest::newRow("a file that looks like an option") << QStringList{"tagloom", "--open", "-x.html"}
                                                          << int(StartOptions::StartWindow) << "-x.html" << false;
        // A desktop entry's %f gives nothing when the program is started without a file.
        QTest::newRow("--open without a file") << QStringList{"tagloom", "--open"} << int(StartOptions::StartWindow)
                                               << "" << false;
        // More than one file is an error, and then no path is kept.
        QTest::newRow("--open with two files") << QStringList{"tagloom", "--open", "a", "b"}
                                               << int(StartOptions::UsageError) << "" << false;
        // --open counts only as the first argument. Here "x" comes before it, so this is an
        // ordinary start with arguments, which goes to the tray and opens nothing.
        QTest::newRow("--open after another argument") << QStringList{"tagloom", "x", "--open", "a"}
                                                       << int(StartOptions::StartWindow) << "" << true;
        QTest::newRow("a file alone still goes to the tray") << QStringList{"tagloom", "page.html"}
                                                             << int(StartOptions::StartWindow) << "" << true;
    }
    void openArgumentShowsTheWindow()
    {
        QFETCH(QStringList, arguments);
        QFETCH(int, action);
        QFETCH(QString, openPath);
        QFETCH(bool, hideToTray);
        const StartOptions options = StartOptions::fromArguments(arguments);
        QCOMPARE(int(options.action), action);
        QCOMPARE(options.openPath, openPath);
        QCOMPARE(options.hideToTray, hideToTray);
        if (options.action == StartOptions::UsageError)
            QCOMPARE(options.usageErrorText(),
                     QStringLiteral("tagloom: --open takes one file\nTry 'tagloom --help' for more information.\n"));
    }

    void withoutANotificationAreaTheWindowOnlyMinimises()
    {
        seams->tray.available = false;
        minimise();
        // Nothing is expected to happen, so there is no condition to wait for; the pause gives a
        // queued hide time to run and be noticed.
        QTest::qWait(50);
        QVERIFY(form->isMinimized());
        QVERIFY(!form->isHidden());
        QVERIFY(!icon().isVisible());

        fixture->end(); // a start with arguments starts minimised
        form = &fixture->startHidden();
        form->tray().hideAtFirstActivation();
        MainWindowFixture::showAndActivate(*form);
        QTRY_VERIFY(form->isMinimized());
        QVERIFY(!form->isHidden());
        QVERIFY(!seams->tray.icons.last()->isVisible());
    }

    void aVanishedNotificationAreaGivesTheWindowBack()
    {
        minimise();
        QTRY_VERIFY(hiddenInTray());
        // The area disappears while the window is hidden in it. The test sends no signal about
        // that, so the program has to find out by itself, and gets up to five seconds.
        seams->tray.available = false;
        QTRY_VERIFY_WITH_TIMEOUT(!form->isHidden(), 5000);
        // The window returns minimised, so it can be reached again without opening in front of the
        // user.
        QVERIFY(form->isMinimized());
        QVERIFY(!icon().isVisible());
    }

    void exitItemRunsTheClosePath_data()
    {
        QTest::addColumn<bool>("modified");
        QTest::newRow("no modified mark") << false;
        QTest::newRow("modified mark") << true;
    }
    void exitItemRunsTheClosePath()
    {
        QFETCH(bool, modified);
        if (modified)
            QTest::keyClick(form->Memo1, 'a');
        QCOMPARE(form->Memo1->document().modifiedMark(), modified);
        minimise();
        QTRY_VERIFY(hiddenInTray());
        emit icon().clicked(QPoint(10, 10));
        // Has to be queued before trigger(), which runs the whole close path and asks its question
        // on the way. Without the modified mark no box appears and the answer stays unused.
        seams->boxes.answers.push_back(BoxYes);
        form->tray().TrayExitItem->trigger();
        QVERIFY(closeSequence->closeAccepted());
        // The settings file shows that the exit item went through the normal closing and did not
        // just end the program.
        QVERIFY(QFile::exists(fixture->path("TAGLW.ini")));
        QCOMPARE(seams->boxes.shown.size(), modified ? 1 : 0);
        if (modified)
            QCOMPARE(seams->boxes.shown[0].text,
                     QStringLiteral("Файл не сохранён!\n\r Неужели Вы действительно хотите выйти?"));
    }

    void theIconGoesWithTheProgram()
    {
        minimise();
        QTRY_VERIFY(hiddenInTray());
        // A QPointer becomes null when its object is destroyed, so it can be asked after the
        // window has gone; a plain pointer could not.
        QPointer<ScriptedTrayIcon> shown = &icon();
        fixture->end();
        QVERIFY(shown.isNull());
    }
};

QTEST_MAIN(TrayTest)
#include "test_tray.moc"
