/*
 * Builds the complete window set through ProgramWindows and drives it with keys, buttons and menu
 * items, while scripted seams stand in for message boxes, file dialogs and web views. A test
 * queues the answers first, performs the action, then reads back which boxes were shown, which
 * pages were rendered and which bytes reached the disk. restart() replaces the windows but leaves
 * the fixture, so files written by one run are there for the next. The close sequence belongs to
 * the window set and begins afresh with it.
 */
#include "app/program_windows.h"
#include "app/start_options.h"
#include "app/start_up.h"
#include "editor/memo.h"
#include "shell/status_bar.h"
#include "shell/tray_feature.h"
#include "support/main_window_fixture.h"
#include "support/test_files.h"
#include "text/text_list_file.h"
#include "web/document_follower.h"
#include "web/preview_window.h"
#include <QAction>
#include <QApplication>
#include <QScreen>
#include <QToolButton>
#include "app/qt_translations.h"
#include <QTranslator>
#include <QtTest>

// The preview test switches on this value twice: first to bring the editor into a state where the
// change is possible, then to make the change.
enum class DocumentChange { Open, RecentFile, New, Reopen, LargeChange, UndoOfALargeChange };
// addColumn and QFETCH carry the value through QTest's table by its metatype.
Q_DECLARE_METATYPE(DocumentChange)

// The program's window set as start-up builds it, and how the program ends.
class ProgramWindowsTest : public QObject {
    Q_OBJECT
    std::unique_ptr<MainWindowFixture> fixture;
    // Declared after the fixture, so it is destroyed first even without cleanup().
    std::unique_ptr<ProgramWindows> windows;
    // Borrowed from the fixture and valid until the fixture is reset.
    ScriptedSeams *seams = nullptr;
    // Borrowed from the window set. restart() points it at the new main window, so a copy taken
    // earlier dangles afterwards.
    TForm1 *form = nullptr;

    QString path(const QString &name) const { return fixture->path(name); }
    CloseSequence &closeSequence() { return windows->closeSequence(); }
    // Sends the key to the focused widget, as a real keyboard would, and to the main window when
    // nothing has the focus.
    void press(int key, Qt::KeyboardModifiers mods = Qt::NoModifier)
    {
        QWidget *target = QApplication::focusWidget() ? QApplication::focusWidget() : form;
        QTest::keyClick(target, Qt::Key(key), mods);
    }
    // Plays the next run of the program: new windows over the same fixture and its files.
    void restart()
    {
        // make_unique would build the new set before the assignment released the old one, so
        // without this reset two window sets would exist at once.
        windows.reset();
        windows = std::make_unique<ProgramWindows>();
        form = &windows->main();
        MainWindowFixture::showAndActivate(*form);
    }

private slots:
    // The fixture comes first because the windows built by restart() already work through its
    // seams.
    void init()
    {
        fixture = std::make_unique<MainWindowFixture>();
        seams = &fixture->seams();
        restart();
    }
    // Takes things down in the reverse order of init(), so the seams outlive the windows that use
    // them.
    void cleanup()
    {
        windows.reset();
        fixture.reset();
    }

    // The order matters to other tests too: they take the preview window from index 1.
    void sevenWindowsInTheirOrder()
    {
        const std::vector<QWidget *> all = windows->inOrder();
        QCOMPARE(all.size(), size_t(7));
        for (size_t i = 0; i < all.size(); ++i) {
            QVERIFY(all[i]);
            // Names count from 1 and indexes from 0, so index 0 must be TForm1 and index 6 TForm7.
            QCOMPARE(all[i]->objectName(), QStringLiteral("TForm%1").arg(i + 1));
            QCOMPARE(all[i]->isHidden(), i != 0); // only the main window is shown
        }
    }

    // tagloom --open FILE: the window shows, not the tray, with the file read
    // as Open reads it (its encoding found); a file that cannot be read is
    // reported and leaves an empty page, not the start-up document.
    void openOnTheCommandLineShowsTheFile_data()
    {
        // QTest runs the data function before init(), when there is no fixture to ask for a path.
        // The rows therefore hold bare file names and a %1, and the test fills in the full path.
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("expected");
        QTest::addColumn<QString>("message");
        QTest::newRow("a KOI8-R page") << "page.html" << "<p>Привет</p>" << "";
        QTest::newRow("a missing file") << "missing.html" << ""
                                        << "Cannot open file \"%1\". No such file or directory.";
    }
    void openOnTheCommandLineShowsTheFile()
    {
        QFETCH(QString, file);
        QFETCH(QString, expected);
        QFETCH(QString, message);
        writeFile(path("page.html"), QByteArray("<p>\xF0\xD2\xC9\xD7\xC5\xD4</p>"));
        // Present in both rows, so a start that wrongly loaded it would show this text instead of
        // the expected one.
        writeFile(path("HTML.txt"), QByteArray("start-up document"));
        // init() has already built a set, before these files existed. It is built again here and
        // shown by showMainWindow() with the options, not by the fixture as restart() does.
        windows.reset();
        windows = std::make_unique<ProgramWindows>();
        form = &windows->main();
        // The first argument is the program name, as in a real argument list.
        const StartOptions options = StartOptions::fromArguments(QStringList{"tagloom", "--open", path(file)});
        showMainWindow(*windows, options);
        QVERIFY(form->isVisible());
        QVERIFY(!form->tray().isHiddenInTray());
        QCOMPARE(form->Memo1->documentText(), expected);
        QVERIFY(!form->Memo1->document().modifiedMark());
        // An empty message column marks the row whose file can be read.
        if (message.isEmpty()) {
            QVERIFY(seams->boxes.shown.isEmpty());
            QCOMPARE(form->Memo1->document().encoding(), TextEncoding::Koi8R);
            QCOMPARE(form->rememberedSavePath(), path(file));
            QCOMPARE(form->StatusBar2->panelText(3), QStringLiteral("Открыт файл page.html"));
        } else {
            QCOMPARE(seams->boxes.shown.size(), qsizetype(1));
            QCOMPARE(seams->boxes.shown.first().style, BoxRequest::DefaultError);
            QCOMPARE(seams->boxes.shown.first().text, message.arg(path(file)));
            // A file that failed to open must not become the target of a later save.
            QVERIFY(form->rememberedSavePath().isEmpty());
        }
    }

    // The count is checked twice: as bytes in the settings file and as the number the next run
    // reads from it.
    void closingWritesTheSettingsWithTheCountAdvanced()
    {
        form->close();
        QVERIFY(closeSequence().closeAccepted());
        const QByteArray settings = TextListFile::readBytes(path("TAGLW.ini"));
        QVERIFY(settings.contains("CountStart=1\r\n"));

        restart(); // the next run
        QCOMPARE(form->launchCount(), 1);
    }

    // No answer is queued here, since an unmodified document must close without a question.
    void closingWithoutTheMarkAsksNothing()
    {
        form->close();
        QVERIFY(closeSequence().closeAccepted());
        QVERIFY(seams->boxes.shown.isEmpty());
    }

    // The question is whether to leave without saving, so Yes drops the text and No leads to the
    // save dialog. The close is accepted in all three rows, also when that dialog is cancelled.
    void closingWithTheMarkAsksAndFollowsTheAnswer_data()
    {
        QTest::addColumn<int>("answer");
        QTest::addColumn<QString>("chosenFile");
        QTest::addColumn<bool>("written");
        QTest::newRow("yes") << int(BoxYes) << QString() << false;
        QTest::newRow("no, dialog cancelled") << int(BoxNo) << QString() << false;
        QTest::newRow("no, file chosen") << int(BoxNo) << QStringLiteral("kept.html") << true;
    }
    void closingWithTheMarkAsksAndFollowsTheAnswer()
    {
        QFETCH(int, answer);
        QFETCH(QString, chosenFile);
        QFETCH(bool, written);
        MainWindowFixture::typeIntoEditor(*form, "ab");
        seams->boxes.answers.push_back(answer);
        // With nothing queued the file dialog counts as cancelled, which is what the second row
        // needs.
        if (!chosenFile.isEmpty()) seams->files.answers.push_back(path(chosenFile));
        form->close();
        QVERIFY(closeSequence().closeAccepted());
        QCOMPARE(seams->boxes.shown.size(), 1);
        const BoxRequest &box = seams->boxes.shown[0];
        QCOMPARE(box.text, QStringLiteral("Файл не сохранён!\n\r Неужели Вы действительно хотите выйти?"));
        QCOMPARE(box.caption, QStringLiteral("Warning"));
        QCOMPARE(box.buttons, BoxYes | BoxNo);
        if (written) QCOMPARE(TextListFile::readBytes(path(chosenFile)), QByteArray("ab"));
    }

    // The chosen folder does not exist, so the save fails. Two boxes appear, the question and then
    // the error, and the checks below look at the last one.
    void closeWhoseSaveFailsKeepsTheWindowOpen()
    {
        MainWindowFixture::typeIntoEditor(*form, "x");
        seams->boxes.answers.push_back(BoxNo);
        seams->files.answers.push_back(path("no/such/folder/x.html"));
        form->close();
        QVERIFY(!closeSequence().closeAccepted());
        QCOMPARE(seams->boxes.shown.last().caption, QStringLiteral("Tagloom 3.0"));
        QVERIFY(seams->boxes.shown.last().text.startsWith(QStringLiteral("Cannot create file")));
    }

    // The close path's save asks, as Save does, before writing U+FFFD where
    // the reading replaced bytes; declined, the window stays with the text.
    void closeWhoseSaveWouldLoseBytesAsksFirst()
    {
        // Neither byte forms a valid UTF-8 sequence: CF needs a continuation byte after it and F0
        // is not one. Reading the file as UTF-8 therefore has to replace bytes.
        TextListFile::writeBytes(path("page.html"), "\xcf\xf0");
        seams->files.answers.push_back(path("page.html"));
        form->button(Command::Open)->click();
        seams->boxes.answers = {BoxYes};
        form->findChild<QAction *>(QStringLiteral("ReopenInUTF8"))->trigger();
        MainWindowFixture::typeIntoEditor(*form, "x");
        // The first No chooses saving over leaving, the second declines to write the replaced
        // characters. With the box answered Yes while reopening, that makes the three boxes
        // counted below.
        seams->boxes.answers = {BoxNo, BoxNo};
        seams->files.answers.push_back(path("page.html"));
        form->close();
        QVERIFY(!closeSequence().closeAccepted());
        QCOMPARE(seams->boxes.shown.size(), 3);
        QCOMPARE(seams->boxes.shown.last().kind, BoxKind::Warning);
        QVERIFY(seams->boxes.shown.last().text.contains(QStringLiteral("исходные байты пропадут")));
        QCOMPARE(TextListFile::readBytes(path("page.html")), QByteArray("\xcf\xf0"));
        QVERIFY(form->Memo1->document().modifiedMark());
    }

    // Exit differs from closing in its outcome. Yes ends the program by Exit without an accepted
    // close, while No saves the text and leaves the program running, so neither flag is set.
    void exitFollowsTheMarkAndTheAnswer()
    {
        press(Qt::Key_Escape); // no mark: the close path
        QVERIFY(closeSequence().closeAccepted());

        restart();
        MainWindowFixture::typeIntoEditor(*form, "a");
        seams->boxes.answers.push_back(BoxYes);
        form->button(Command::Exit)->click();
        QVERIFY(closeSequence().endedByExit());
        QVERIFY(!closeSequence().closeAccepted());

        // A new window set clears the flag that the Exit above has set.
        restart();
        MainWindowFixture::typeIntoEditor(*form, "a");
        seams->boxes.answers.push_back(BoxNo);
        seams->files.answers.push_back(path("exit.html"));
        form->menuItem("N11")->trigger();
        QVERIFY(!closeSequence().endedByExit());
        QVERIFY(!closeSequence().closeAccepted());
        QVERIFY(!form->Memo1->document().modifiedMark());
        QCOMPARE(TextListFile::readBytes(path("exit.html")), QByteArray("a"));
    }


    // Offscreen the screen is 800 x 600, too small for the window's stored place.
    void windowsOpenInsideTheScreen()
    {
        const QRect area = form->screen()->availableGeometry();
        // The frame's place may settle only after the window is shown, so the check is repeated
        // while events are processed.
        QTRY_VERIFY(area.contains(form->frameGeometry()));
        // 719 x 590 fits into 800 x 600, so the window has to be moved inside, not shrunk.
        QCOMPARE(form->size(), QSize(719, 590));
        // The bars' corners are mapped to global coordinates because the screen area is given in
        // them.
        for (QWidget *bar : {static_cast<QWidget *>(form->StatusBar1), static_cast<QWidget *>(form->StatusBar2)})
            QVERIFY(area.contains(QRect(bar->mapToGlobal(QPoint(0, 0)), bar->size())));
    }

    // Qt's own dialogs, standard buttons and line-edit menus follow the user's language.
    void qtsOwnTextsFollowTheUsersLanguage()
    {
        // The two texts are fetched while the translators are installed and compared only after
        // their removal. A failing QVERIFY returns at once and would otherwise leave Russian texts
        // to the tests that follow.
        QVERIFY(installQtTranslations(QLocale(QLocale::Russian, QLocale::Russia)));
        const QString cancel = QCoreApplication::translate("QPlatformTheme", "Cancel");
        const QString copy = QCoreApplication::translate("QLineEdit", "&Copy");
        for (QTranslator *translator : qApp->findChildren<QTranslator *>()) {
            QCoreApplication::removeTranslator(translator);
            delete translator;
        }
        QVERIFY(cancel != QStringLiteral("Cancel"));
        QVERIFY(copy != QStringLiteral("&Copy"));
        // Checks for a letter of the Cyrillic block, not for a wording, so a reworded Qt
        // translation still passes.
        QVERIFY(cancel.front().unicode() >= 0x400 && cancel.front().unicode() <= 0x4FF);
    }

    // The preview shows what the editor holds after every way the whole text
    // changes, without a key pressed.
    void previewFollowsEveryWayTheDocumentChanges_data()
    {
        QTest::addColumn<DocumentChange>("change");
        QTest::newRow("open") << DocumentChange::Open;
        QTest::newRow("recent file") << DocumentChange::RecentFile;
        QTest::newRow("new") << DocumentChange::New;
        QTest::newRow("read again in another encoding") << DocumentChange::Reopen;
        QTest::newRow("a large change") << DocumentChange::LargeChange;
        QTest::newRow("undo of a large change") << DocumentChange::UndoOfALargeChange;
    }
    void previewFollowsEveryWayTheDocumentChanges()
    {
        QFETCH(DocumentChange, change);
        writeFile(path("a.html"), "<p>\xcf\xf0\xe8\xe2\xe5\xf2</p>"); // windows-1251
        QVERIFY(QDir().mkpath(path("site")));
        writeFile(path("site/b.html"), "<p>b</p>");
        // One line takes 21 bytes in UTF-8 (3 + 12 + 4 + 2), so the whole text is 2,100,000 bytes.
        const QByteArray large = QByteArray("<p>строка</p>\r\n").repeated(100000);
        // The answer is queued before the click because the dialog is asked during it.
        auto open = [&](const QString &name) {
            seams->files.answers.push_back(path(name));
            form->button(Command::Open)->click();
        };
        auto *preview = qobject_cast<TForm2 *>(windows->inOrder().at(1));
        form->button(Command::Preview)->click();
        QTRY_VERIFY(preview->webView());
        preview->N2->trigger();

        // Preparation. A recent file has to be opened and then left, New and Reopen need a
        // document to act on, and Undo needs a change to take back. The other two start from the
        // document as it is.
        switch (change) {
        case DocumentChange::RecentFile:
            open(QStringLiteral("a.html"));
            form->button(Command::New)->click();
            break;
        case DocumentChange::New:
        case DocumentChange::Reopen:
            open(QStringLiteral("a.html"));
            break;
        case DocumentChange::UndoOfALargeChange:
            form->Memo1->document().replaceAsOneChange(large);
            break;
        default:
            break;
        }
        // Waits for the preview to catch up with the preparation. A late render would otherwise be
        // counted as the answer to the change under test.
        QTRY_COMPARE(seams->webViews.rendered.last().html, form->Memo1->documentText());
        const QString before = form->Memo1->documentText();
        const qsizetype renders = seams->webViews.rendered.size();

        switch (change) {
        case DocumentChange::Open:
            open(QStringLiteral("site/b.html"));
            break;
        case DocumentChange::RecentFile:
            form->findChild<QAction *>(QStringLiteral("RecentFile1"))->trigger();
            break;
        case DocumentChange::New:
            form->button(Command::New)->click();
            break;
        case DocumentChange::Reopen:
            form->findChild<QAction *>(QStringLiteral("ReopenInKOI8R"))->trigger();
            break;
        case DocumentChange::LargeChange:
            form->Memo1->document().replaceAsOneChange(large);
            break;
        case DocumentChange::UndoOfALargeChange:
            form->button(Command::Undo)->click();
            break;
        }
        // Without a real change of text, the comparisons below could pass on the old page.
        QVERIFY(form->Memo1->documentText() != before);
        QTRY_COMPARE(seams->webViews.rendered.size(), renders + 1);
        const RenderedPage &shown = seams->webViews.rendered.last();
        QCOMPARE(shown.html, form->Memo1->documentText());
        QCOMPARE(shown.showing, DocumentShowing::Replaced);
        // Relative links in site/b.html must resolve against its own folder. The closing slash is
        // needed, since URL resolution drops whatever follows the last slash.
        const QString folder = change == DocumentChange::Open ? path("site/") : QDir::currentPath() + u'/';
        QCOMPARE(shown.baseUrl, QUrl::fromLocalFile(folder));
        // Waits twice the quiet period, so that a second render of the same change would arrive
        // and be counted.
        QTest::qWait(DocumentFollower::QuietMilliseconds * 2);
        QCOMPARE(seams->webViews.rendered.size(), renders + 1);
    }

    // Following is off at first, is switched on here, and must still be on in the next run.
    void previewFollowsTheEditorAndKeepsTheChoice()
    {
        auto *preview = qobject_cast<TForm2 *>(windows->inOrder().at(1));
        QVERIFY(preview);
        QVERIFY(!preview->isFollowing());
        form->button(Command::Preview)->click();
        QTRY_VERIFY(preview->webView());
        preview->N2->trigger();
        QTRY_COMPARE(seams->webViews.rendered.size(), 1);
        MainWindowFixture::typeIntoEditor(*form, "<b>x</b>");
        // The eight characters typed bring the count from 1 to 2, one render for the whole run of
        // keys.
        QTRY_COMPARE(seams->webViews.rendered.size(), 2);
        QCOMPARE(seams->webViews.rendered.last().html, form->Memo1->documentText());
        QCOMPARE(seams->webViews.rendered.last().baseUrl, QUrl::fromLocalFile(QDir::currentPath() + u'/'));
        // Read while the program is still running: restart() destroys the windows without closing
        // them, so the choice has to be on disk already.
        QVERIFY(TextListFile::read(path("TAGLW.ini")).contains(QStringLiteral("[PREVIEW]")));

        restart();
        // The earlier pointer belonged to the destroyed window set, so the window is looked up
        // again.
        preview = qobject_cast<TForm2 *>(windows->inOrder().at(1));
        QVERIFY(preview->isFollowing());
        QVERIFY(preview->N2->isChecked());
    }
};

// Supplies the QApplication that the windows need before any of them is built.
QTEST_MAIN(ProgramWindowsTest)
#include "test_program_windows.moc"
