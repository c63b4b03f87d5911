/*
 * Uses the main window as a person would, by keys, clicks and menus, and checks the text, the
 * files, the focus and the status bar. init() gives each test a new fixture with a started window.
 * File choosers, message boxes, dialogs, the launcher and the clock are seams: a test queues their
 * answers beforehand and reads the recorded requests afterwards, and an empty queue in the file
 * chooser means a cancel. Tests of start-up files first end the running window, write the files to
 * the working directory and start again, which replaces the window pointer.
 */
#include "editor/memo.h"
#include "base/date_time_texts.h"
#include "text/text_list_file.h"
#include "shell/status_bar.h"
#include "shell/main_window.h"
#include "shell/toolbar_panel.h"
#include "support/main_window_fixture.h"
#include <QAbstractItemView>
#include <QApplication>
#include <QDialog>
#include "shell/main_window_place.h"
#include <QScreen>
#include <QClipboard>
#include <QTabBar>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QProcess>
#include <QPushButton>
#include <QToolButton>
#include <QTemporaryDir>
#include <QtTest>
#include <unistd.h>

class MainWindowTest : public QObject {
    Q_OBJECT
    std::unique_ptr<MainWindowFixture> fixture;
    ScriptedSeams *seams = nullptr;
    // Has to be taken again from start() when a test ends the window and starts another; controls
    // read from the old window are gone too.
    TForm1 *form = nullptr;

    QString path(const QString &name) const { return fixture->path(name); }
    void press(int key, Qt::KeyboardModifiers mods = Qt::NoModifier)
    {
        // With no focused widget, for instance in an inactive window, the key goes to the form
        // itself.
        QWidget *target = QApplication::focusWidget() ? QApplication::focusWidget() : form;
        QTest::keyClick(target, Qt::Key(key), mods);
    }
    // A key as typed: an open popup takes it, else the window's focused control.
    void keyToPopupOrWindow(int key)
    {
        QWidget *popup = QApplication::activePopupWidget();
        // The key is sent to a window, not to a widget, so Qt passes it on by shortcut, popup and
        // focus as it does with a real key press. That routing is what the menu bar tests are
        // about.
        QTest::keyClick(popup ? popup->windowHandle() : form->windowHandle(), Qt::Key(key));
        // Lets queued work, such as a focus change or a closing menu, finish before the next key
        // looks for its popup.
        QCoreApplication::processEvents();
    }
    void chooseTab(int index, bool keyboard)
    {
        QTabBar *tabs = form->PageControl1;
        if (keyboard) {
            tabs->setFocus();
            // One arrow key moves one tab, so the tab asked for must be a neighbour of the current
            // one.
            QTest::keyClick(form->windowHandle(), index > tabs->currentIndex() ? Qt::Key_Right : Qt::Key_Left);
        } else {
            QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(index).center());
        }
    }

private slots:
    void init()
    {
        fixture = std::make_unique<MainWindowFixture>();
        seams = &fixture->seams();
        form = &fixture->start();
    }
    void cleanup() { fixture.reset(); }

    // The address box keeps the editing keys; every other shortcut of the window still wins.
    void editingKeysInTheAddressBoxActOnTheBox()
    {
        form->Memo1->replaceSelection(QStringLiteral("hello world"));
        form->Memo1->setSelStart(0);
        // Selects "hello " in the editor. A Delete, cut or paste that leaked out of the address
        // box would change this selection or the text.
        form->Memo1->setSelLength(6);
        QComboBox *box = form->ComboBox1;
        box->setEditText(QStringLiteral("address"));
        box->setFocus();
        // With the caret at the front, Delete removes the first "a" and leaves "ddress".
        box->lineEdit()->setCursorPosition(0);
        QWindow *keys = form->windowHandle();
        QTest::keyClick(keys, Qt::Key_Delete);
        QCOMPARE(box->currentText(), QStringLiteral("ddress"));
        QTest::keyClick(keys, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(keys, Qt::Key_X, Qt::ControlModifier);
        QCOMPARE(box->currentText(), QString());
        QCOMPARE(QApplication::clipboard()->text(), QStringLiteral("ddress"));
        // Pasted twice, so that the Ctrl+Z below can show it takes back one paste and not the
        // whole content.
        QTest::keyClick(keys, Qt::Key_V, Qt::ControlModifier);
        QTest::keyClick(keys, Qt::Key_V, Qt::ControlModifier);
        QCOMPARE(box->currentText(), QStringLiteral("ddressddress"));
        QTest::keyClick(keys, Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(box->currentText(), QStringLiteral("ddress"));
        QTest::keyClick(keys, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(keys, Qt::Key_C, Qt::ControlModifier);
        QCOMPARE(QApplication::clipboard()->text(), QStringLiteral("ddress"));
        QCOMPARE(form->Memo1->documentText(), QStringLiteral("hello world"));
        QCOMPARE(form->Memo1->selLength(), qint64(6));

        QTest::keyClick(keys, Qt::Key_D, Qt::ControlModifier); // insert the date: a window shortcut
        // The date takes the place of the selected "hello ", which leaves "world". The day is the
        // one the fixture's clock starts with, as this test sets none.
        QCOMPARE(form->Memo1->documentText(), DateTimeTexts::shortDate(QDate(2004, 3, 5)) + QStringLiteral("world"));
        QVERIFY(box->hasFocus());
    }

    void editorHasTheFocusWhenTheWindowFirstShows()
    {
        // Works with the window returned here and not with form, because the focus is to be
        // watched from the first show() on.
        TForm1 &window = fixture->startHidden();
        window.show();
        QApplication::setActiveWindow(&window);
        // Waits, as the focus arrives with the activation event and not within the call.
        QTRY_COMPARE(QApplication::focusWidget(), window.Memo1);
        QTest::keyClick(window.windowHandle(), Qt::Key_Q);
        QCOMPARE(window.Memo1->documentText(), QStringLiteral("q"));
    }

    void tabMovesTheFocusThroughTheWindow()
    {
        // Some text is put in so that a Tab taken by the editor as a character would show.
        form->Memo1->replaceSelection(QStringLiteral("text"));
        QWindow *keys = form->windowHandle();
        QTest::keyClick(keys, Qt::Key_Tab);
        QWidget *next = QApplication::focusWidget();
        QVERIFY(next && next != form->Memo1 && next->window() == form);
        // Shift+Tab can arrive as Key_Tab with Shift or as Key_Backtab. The first form has to lead
        // back to the editor, the second then leaves it backwards.
        QTest::keyClick(keys, Qt::Key_Tab, Qt::ShiftModifier);
        QCOMPARE(QApplication::focusWidget(), form->Memo1);
        QTest::keyClick(keys, Qt::Key_Backtab, Qt::ShiftModifier);
        QVERIFY(QApplication::focusWidget() != form->Memo1);
        QCOMPARE(form->Memo1->documentText(), QStringLiteral("text"));
    }

    // Every title of the menu bar by keyboard: F10 and the arrows. One Esc
    // leaves the bar and gives the keyboard back to the editor; only an Esc
    // typed there is Exit.
    void menuBarTitlesOpenByKeyboard_data()
    {
        QTest::addColumn<QList<int>>("keys");
        QTest::addColumn<QString>("title"); // the bar's highlighted title
        QTest::addColumn<bool>("menuOpen"); // its menu open, the first item active
        // The bar holds five titles, so a fifth Right comes round to "N1" and a Left from "N1"
        // goes to "N28". "N26" has no menu of its own, which is why its row expects none to be
        // open.
        const int f10 = Qt::Key_F10, right = Qt::Key_Right, left = Qt::Key_Left;
        QTest::newRow("F10") << QList<int>{f10} << "N1" << true;
        QTest::newRow("F10, Right") << QList<int>{f10, right} << "N12" << true;
        QTest::newRow("F10, Right twice") << QList<int>{f10, right, right} << "N26" << false;
        QTest::newRow("F10, Right 3 times") << QList<int>{f10, right, right, right} << "N27" << true;
        QTest::newRow("F10, Right 4 times") << QList<int>{f10, right, right, right, right} << "N28" << true;
        QTest::newRow("F10, Left") << QList<int>{f10, left} << "N28" << true;
        QTest::newRow("F10, Right 5 times") << QList<int>{f10, right, right, right, right, right} << "N1" << true;
        QTest::newRow("F10, Right twice, Left") << QList<int>{f10, right, right, left} << "N12" << true;
    }
    void menuBarTitlesOpenByKeyboard()
    {
        QFETCH(QList<int>, keys);
        QFETCH(QString, title);
        QFETCH(bool, menuOpen);
        for (const int key : keys)
            keyToPopupOrWindow(key);
        QAction *active = form->menuBar()->activeAction();
        QVERIFY(active);
        QCOMPARE(active->objectName(), title);
        auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
        QCOMPARE(menu != nullptr, menuOpen);
        if (menu) {
            QCOMPARE(menu, active->menu());
            // The first item is already active when a menu opens by keyboard, so Enter alone runs
            // it.
            QCOMPARE(menu->activeAction(), menu->actions().constFirst());
        } else {
            QVERIFY(form->menuBar()->hasFocus()); // the keys go to the bar, not the editor
        }

        // A single Esc has to close the open menu and leave the bar as well; a second one would
        // already be Exit.
        keyToPopupOrWindow(Qt::Key_Escape);
        QVERIFY(!QApplication::activePopupWidget());
        QVERIFY(!form->menuBar()->activeAction());
        QCOMPARE(QApplication::focusWidget(), form->Memo1);
        QVERIFY(form->isVisible());
        // A typed letter proves that the keys really reach the editor, beyond what the focus
        // pointer says.
        QTest::keyClick(form->windowHandle(), Qt::Key_X);
        QCOMPARE(form->Memo1->documentText(), QStringLiteral("x"));
        QTest::keyClick(form->windowHandle(), Qt::Key_Escape);
        QVERIFY(!form->isVisible());
    }

    // "О..." is an item of the bar itself: Enter runs it, and the editor keeps
    // its text and gets the keyboard back.
    void enterOnTheAboutTitleShowsTheAboutWindow()
    {
        // A plain widget stands in for the about window; the test needs no more of it than whether
        // it was shown.
        QWidget about;
        WindowSet set;
        set.form4 = &about;
        form->setWindowSet(set);
        // F10 opens the first menu, two steps to the right reach the title without a menu, and
        // Return runs it.
        for (const int key : {Qt::Key_F10, Qt::Key_Right, Qt::Key_Right, Qt::Key_Return})
            keyToPopupOrWindow(key);
        QVERIFY(about.isVisible());
        // The Return must be used up by the bar; handed on to the editor it would add a line
        // break.
        QCOMPARE(form->Memo1->documentText(), QString());
        QVERIFY(!form->menuBar()->activeAction());
        // Asks the form for its own focus widget, because the about window just shown may be the
        // active one. This is the control that has the keys when the form is active again.
        QCOMPARE(form->focusWidget(), form->Memo1);
        QVERIFY(form->isVisible());
    }

    // The keys go back where they were when the visit of the bar ends, also
    // through an item that opens a dialog.
    void menuBarGivesTheKeysBack()
    {
        // Begins in the address box, so a bar that simply gave the keys to the editor would fail.
        form->ComboBox1->setFocus();
        for (const int key : {Qt::Key_F10, Qt::Key_Right, Qt::Key_Escape})
            keyToPopupOrWindow(key);
        QVERIFY(form->ComboBox1->hasFocus());

        form->Memo1->setFocus();
        // Enter runs the first item of the first menu. No answer is queued, so the chooser counts
        // as cancelled, and the recorded request shows that it was asked.
        for (const int key : {Qt::Key_F10, Qt::Key_Return}) // "Открыть", the chooser cancelled
            keyToPopupOrWindow(key);
        QCOMPARE(seams->files.requests.size(), 1);
        QVERIFY(!form->menuBar()->activeAction());
        QCOMPARE(QApplication::focusWidget(), form->Memo1);

        keyToPopupOrWindow(Qt::Key_F10);
        QVERIFY(QApplication::activePopupWidget());
        keyToPopupOrWindow(Qt::Key_Right);
        keyToPopupOrWindow(Qt::Key_Right);
        // No menu is open on this title, so the key goes to the form's window, where it has to end
        // the visit and not start a new one.
        keyToPopupOrWindow(Qt::Key_F10); // F10 again, on "О..."
        QVERIFY(!form->menuBar()->activeAction());
        QCOMPARE(QApplication::focusWidget(), form->Memo1);
        QVERIFY(form->isVisible());
    }

    // Keys typed while a drop-down list is open go to the list alone.
    void escInAnOpenListOnlyClosesTheList_data()
    {
        QTest::addColumn<QString>("box");
        QTest::addColumn<bool>("modified");
        QTest::newRow("colour box") << "ColorBox1" << false;
        QTest::newRow("address box") << "ComboBox1" << false;
        QTest::newRow("address box, modified document") << "ComboBox1" << true;
    }
    void escInAnOpenListOnlyClosesTheList()
    {
        QFETCH(QString, box);
        QFETCH(bool, modified);
        // The address box needs entries for its list to open; the second one looks like an address
        // and must not be launched by closing the list.
        form->ComboBox1->addItems({QStringLiteral("fakeprog"), QStringLiteral("www.example.org")});
        form->Memo1->document().setModifiedMark(modified);
        auto *combo = form->findChild<QComboBox *>(box);
        combo->setFocus();
        combo->showPopup();
        QWidget *popup = QApplication::activePopupWidget();
        QVERIFY(popup);
        // Sent to the popup's own window, as the open list holds the keyboard.
        QTest::keyClick(popup->windowHandle(), Qt::Key_Escape);
        QVERIFY(!combo->view()->isVisible());
        QVERIFY(form->isVisible());
        // Had the Esc also reached the window, it would have acted as Exit; had it picked an
        // entry, the launcher would know. Neither may leave a trace, also with a modified
        // document.
        QVERIFY(seams->boxes.shown.isEmpty());
        QVERIFY(seams->launcher.launches.isEmpty());
        // With the list closed, Esc is Exit again.
        QTest::keyClick(form->windowHandle(), Qt::Key_Escape);
        QCOMPARE(form->isVisible(), false);
    }

    // The address box opens an entry picked from its open list, or its text on
    // Enter: never text as it is typed or completed, nor left behind by the focus.
    void addressBoxOpensOnlyOnEnterOrAPickFromItsList()
    {
        // The address list is read at start-up, so the window is ended, the file written and a new
        // window started. The relative name puts it in the working directory.
        fixture->end();
        TextListFile::writeBytes(QStringLiteral("Adr.txt"), "fakeprog\r\nwww.example.org\r\n");
        form = &fixture->start();
        QComboBox *box = form->ComboBox1;
        box->setFocus();
        // The box completes "fak" to "fakeprog" by itself. Completing changes the text as typing
        // does, and must open nothing.
        QTest::keyClicks(box, QStringLiteral("fak"));
        QCOMPARE(box->currentText(), QStringLiteral("fakeprog")); // completed in the box
        // Leaving the box by a click ends the editing, which must not be mistaken for Enter.
        QTest::mouseClick(form->Memo1->viewport(), Qt::LeftButton);
        QVERIFY(form->Memo1->hasFocus());
        QVERIFY(seams->launcher.launches.isEmpty());
        box->setFocus();
        QTest::keyClick(box, Qt::Key_Return);
        // The focus leaves right after Enter; the count of one shows that the entry is not opened
        // a second time.
        form->Memo1->setFocus();
        QCOMPARE(seams->launcher.launches.size(), 1);
        QCOMPARE(seams->launcher.launches[0].target, QStringLiteral("fakeprog"));

        // A search opens the text once, also when the focus then leaves the box.
        box->setFocus();
        box->setEditText(QStringLiteral("www.example.org"));
        form->speedButton(9)->click();
        QTest::mouseClick(form->Memo1->viewport(), Qt::LeftButton);
        QCOMPARE(seams->launcher.launches.size(), 2);

        // A click on an entry of the open list, and Enter on one, open it.
        box->setFocus();
        // Opened before the row's place is read, because the list has no layout while it is
        // closed.
        box->showPopup();
        QAbstractItemView *view = box->view();
        const QPoint first = view->visualRect(view->model()->index(0, 0)).center();
        QTest::mousePress(view->viewport(), Qt::LeftButton, {}, first);
        QTest::mouseRelease(view->viewport(), Qt::LeftButton, {}, first);
        QVERIFY(!view->isVisible());
        QCOMPARE(seams->launcher.launches.size(), 3);
        QCOMPARE(seams->launcher.launches[2].target, QStringLiteral("fakeprog"));
        box->showPopup();
        // Marks row 2 as a user would with the arrow keys; Enter in the popup then picks it.
        view->setCurrentIndex(view->model()->index(2, 0));
        QTest::keyClick(QApplication::activePopupWidget()->windowHandle(), Qt::Key_Return);
        QCOMPARE(seams->launcher.launches.size(), 4);
        QCOMPARE(seams->launcher.launches[3].target, box->itemText(2));
        QCOMPARE(seams->launcher.launches[3].show, ShowMode::Normal);
    }

    void deleteInTheEditorNeverTakesTheNextCharacter()
    {
        form->Memo1->replaceSelection(QStringLiteral("abc"));
        // With the caret at 1 and nothing selected, an ordinary Delete would take the "b" and
        // leave "ac". This editor leaves the text as it is.
        form->Memo1->setSelStart(1);
        press(Qt::Key_Delete);
        QCOMPARE(form->Memo1->documentText(), QStringLiteral("abc"));
    }

    void panelToggleTwiceRestoresThePanel()
    {
        // Queued as bait: if the key also ran the colour command, the command would take this
        // answer and the queue would be empty at the end.
        seams->dialogs.colours.push_back(QColor(Qt::red));
        QWidget *toggled[] = {form->Panel1, form->Panel2, form->BitBtn1, form->ColorBox1};
        press(Qt::Key_F3, Qt::ControlModifier);
        // isHidden() tells whether the widget itself was hidden, so a control does not count as
        // hidden just because its parent is.
        for (QWidget *w : toggled) QVERIFY(w->isHidden());
        QVERIFY(!form->menuItem("N30")->isChecked());
        press(Qt::Key_F3, Qt::ControlModifier);
        for (QWidget *w : toggled) QVERIFY(!w->isHidden());
        QVERIFY(form->menuItem("N30")->isChecked());
        QCOMPARE(seams->dialogs.colours.size(), size_t(1)); // the colour command did not run
    }

    void menuItemWorksWhileThePanelIsHidden()
    {
        form->Memo1->replaceSelection(QStringLiteral("text"));
        form->button(Command::PanelToggle)->click();
        // The command's button on the panel is now out of sight; the menu item must not depend on
        // it.
        QVERIFY(form->Panel1->isHidden());
        form->menuItem("N3")->trigger();
        QCOMPARE(form->Memo1->documentText(), QString());
        QVERIFY(!form->Memo1->document().modifiedMark());
    }

    // Button, menu item and panel-menu item of a command trigger its one action.
    void aCommandIsOneActionWhereverItIsReached()
    {
        QAction *item = form->menuItem(Command::PanelToggle);
        QCOMPARE(item, form->menuItem(QStringLiteral("N30")));
        // Both ways of reaching the command go through the one action, so the spy counts 1 after
        // the button and 2 after the panel menu.
        QSignalSpy triggered(item, &QAction::triggered);
        form->button(Command::PanelToggle)->click();
        QCOMPARE(triggered.size(), 1);
        QVERIFY(form->Panel1->isHidden());
        QVERIFY(!item->isChecked());
        QVERIFY(!form->button(Command::PanelToggle)->isCheckable()); // the button keeps its own look
        form->PopupMenu2->actions().at(18)->trigger(); // "Панель"
        QCOMPARE(triggered.size(), 2);
        QVERIFY(!form->Panel1->isHidden());
        QVERIFY(item->isChecked());

        QVERIFY(!form->menuItem(Command::LaunchCount)); // a button alone has no menu item
        QVERIFY(!form->button(Command::CheckHtml));     // and a menu item alone no button
    }

    void saveAsksOnceThenRemembersThePath()
    {
        MainWindowFixture::typeIntoEditor(*form, "one");
        // A single answer for two saves: the second one must use the remembered path, and the one
        // recorded request proves it.
        seams->files.answers.push_back(path("saved.html"));
        press(Qt::Key_S, Qt::ControlModifier);
        QVERIFY(!form->Memo1->document().modifiedMark());
        MainWindowFixture::typeIntoEditor(*form, "two");
        press(Qt::Key_S, Qt::ControlModifier);
        QCOMPARE(seams->files.requests.size(), 1);
        QCOMPARE(TextListFile::readBytes(path("saved.html")), QByteArray("onetwo"));

        // A file opened later is where the next Save writes.
        TextListFile::writeBytes(path("other.txt"), "other");
        fixture->openThroughDialog(path("other.txt"));
        // Puts the caret behind "other", so that "!" is added at the end.
        form->Memo1->setSelStart(5);
        MainWindowFixture::typeIntoEditor(*form, "!");
        form->button(Command::Save)->click();
        QCOMPARE(TextListFile::readBytes(path("other.txt")), QByteArray("other!"));
        // The path of the earlier document is forgotten on opening, so its file must not change
        // any more.
        QCOMPARE(TextListFile::readBytes(path("saved.html")), QByteArray("onetwo"));
    }

    void failedSaveKeepsMarkAndPath()
    {
        MainWindowFixture::typeIntoEditor(*form, "x");
        // The folder does not exist, so the file cannot be created.
        seams->files.answers.push_back(path("missing/dir/x.html"));
        form->button(Command::Save)->click();
        QVERIFY(form->Memo1->document().modifiedMark());
        // A path kept after a failure would send the next Save to the same place without asking.
        QVERIFY(form->rememberedSavePath().isEmpty());
        QVERIFY(seams->boxes.shown.last().text.startsWith(QStringLiteral("Cannot create file")));
    }

    void openShowsTheFileNameAndCancelStillRefreshes()
    {
        QDir().mkpath(path("sub"));
        // Four bytes on disk, five characters in the editor: opening turns the lone LF into CRLF,
        // and the status bar counts both characters.
        TextListFile::writeBytes(path("sub/page.htm"), "<P>\n");
        fixture->openThroughDialog(path("sub/page.htm"));
        QCOMPARE(form->StatusBar2->panelText(3), QStringLiteral("Открыт файл page.htm"));
        QCOMPARE(form->StatusBar2->panelText(2), QStringLiteral("Количество знаков: 5"));
        QCOMPARE(form->Memo1->documentText(), QStringLiteral("<P>\r\n"));

        form->Memo1->setSelStart(5);
        MainWindowFixture::typeIntoEditor(*form, "z");
        // Typing "z" made it 6 characters; the count is brought up to date although no file was
        // chosen, and the name of the open file stays.
        form->button(Command::Open)->click(); // cancelled
        QCOMPARE(form->StatusBar2->panelText(2), QStringLiteral("Количество знаков: 6"));
        QCOMPARE(form->StatusBar2->panelText(3), QStringLiteral("Открыт файл page.htm"));
        // The chooser is offered the path of the file that is open.
        QCOMPARE(seams->files.requests.last().fileName, path("sub/page.htm"));
    }

    void theWindowOpensSizedForItsScreenAndFont_data()
    {
        QTest::addColumn<QRect>("available");
        QTest::addColumn<int>("fontHeight");
        QTest::addColumn<QSize>("size");
        // The measure for the other rows: 719 x 590 on a height of 768 with a font height of 13.
        QTest::newRow("1024 x 768: as stored") << QRect(0, 0, 1024, 768) << 13 << QSize(719, 590);
        QTest::newRow("800 x 600: no smaller than stored, cut to the screen")
            << QRect(0, 0, 800, 560) << 13 << QSize(719, 560);
        // Both sides grow with the screen's height: 1000 / 768 is about 1.302, which makes 936 x
        // 768. The width of 1600 does not add to it.
        QTest::newRow("1600 x 1000: the same share") << QRect(0, 0, 1600, 1000) << 13 << QSize(936, 768);
        // The available height counts, without the panel: 1050 / 768 is about 1.367 and gives 983
        // x 807.
        QTest::newRow("1920 x 1080 with a panel") << QRect(0, 30, 1920, 1050) << 13 << QSize(983, 807);
        // The font scales both sides as well: 17 / 13 is about 1.308 and gives 940 x 772, whose
        // height is then cut to the 768 available.
        QTest::newRow("a larger font on a small screen") << QRect(0, 0, 1024, 768) << 17 << QSize(940, 768);
    }
    void theWindowOpensSizedForItsScreenAndFont()
    {
        QFETCH(QRect, available);
        QFETCH(int, fontHeight);
        QFETCH(QSize, size);
        const QRect place = MainWindowPlace::initial(available, fontHeight);
        QCOMPARE(place.size(), size);
        // Matters most with the panel, where the usable area begins at y 30: a window placed at
        // the top of the screen would lie under it.
        QVERIFY(available.contains(place.topLeft()));
    }

    // Nothing on the panel hides another: the second row ends left of the
    // banner, the contact labels end left of the picture.
    void panelControlsDoNotOverlap()
    {
        form->showMaximized();
        // The layout is final only once the maximised window is on screen; measured earlier, the
        // places could still change.
        QVERIFY(QTest::qWaitForWindowExposed(form));
        // The controls can have different parents, so their places are compared in the form's
        // coordinates.
        auto inWindow = [this](const QWidget *w) { return QRect(w->mapTo(form, QPoint(0, 0)), w->size()); };
        const QRect banner = inWindow(form->Panel2);
        for (QToolButton *button : form->Panel1->findChildren<QToolButton *>()) {
            if (button->y() < 30)
                continue; // the first row lies above the banner
            QVERIFY2(!inWindow(button).intersects(banner), qPrintable(button->objectName()));
        }
        const QRect logo = inWindow(form->Image1);
        for (QLabel *contact : {form->Label2, form->Label3}) {
            // A label that ends before the picture proves little if its text is cut off, so the
            // text must fit its width as well.
            QVERIFY(contact->fontMetrics().horizontalAdvance(contact->text()) <= contact->width());
            QVERIFY(!inWindow(contact).intersects(logo));
        }
    }

    void theFileNamePanelFollowsNewAndSaveAs()
    {
        TextListFile::writeBytes(path("page.htm"), "<P>");
        fixture->openThroughDialog(path("page.htm"));
        seams->files.answers.push_back(path("renamed.html"));
        form->button(Command::SaveAs)->click();
        QCOMPARE(form->StatusBar2->panelText(3), QStringLiteral("Открыт файл renamed.html"));
        form->button(Command::New)->click();
        QCOMPARE(form->StatusBar2->panelText(3), QString());
        MainWindowFixture::typeIntoEditor(*form, "x");
        // New has dropped the path, so this Save asks and takes the name given here.
        seams->files.answers.push_back(path("first.html"));
        form->button(Command::Save)->click();
        QCOMPARE(form->StatusBar2->panelText(3), QStringLiteral("Открыт файл first.html"));
    }

    void openingTheFileAlreadyShownChangesNothing()
    {
        TextListFile::writeBytes(path("same.txt"), "abc");
        fixture->openThroughDialog(path("same.txt"));
        form->Memo1->setSelStart(3);
        MainWindowFixture::typeIntoEditor(*form, "d");
        // From here on the file and the editor hold the same text, "abcd". Opening the file again
        // has nothing to load, so the selection and the undo step must survive.
        form->button(Command::Save)->click(); // saves to the opened file
        form->Memo1->setSelStart(1);
        form->Memo1->setSelLength(2);
        fixture->openThroughDialog(path("same.txt"));
        QCOMPARE(form->Memo1->selStart(), 1);
        QCOMPARE(form->Memo1->selLength(), 2);
        QVERIFY(form->Memo1->document().canUndo());
        QVERIFY(!form->Memo1->document().modifiedMark());
    }

    void insertFileKeepsItsLineBreaksAndStopsAtNul()
    {
        // The length is given because the NUL would otherwise end the literal after "b".
        TextListFile::writeBytes(path("in.txt"), QByteArray("a\nb\0c", 5));
        seams->files.answers.push_back(path("in.txt"));
        form->button(Command::InsertFile)->click();
        // The LF stays as it is, whereas opening a file turns it into CRLF. The NUL ends the
        // inserted text, so "c" is dropped.
        QCOMPARE(form->Memo1->documentText(), QStringLiteral("a\nb"));
        form->button(Command::Undo)->click();
        QCOMPARE(form->Memo1->documentText(), QString());
        // A second Undo puts the insertion back, as Undo reverses itself.
        form->button(Command::Undo)->click();
        QCOMPARE(form->Memo1->documentText(), QStringLiteral("a\nb"));

        // The NUL comes first, so nothing is left to insert. The empty text still replaces the
        // selected document, and that counts as a change.
        TextListFile::writeBytes(path("zero.txt"), QByteArray("\0x", 2));
        form->Memo1->selectWholeText();
        form->Memo1->document().setModifiedMark(false);
        seams->files.answers.push_back(path("zero.txt"));
        form->button(Command::InsertFile)->click();
        QCOMPARE(form->Memo1->documentText(), QString());
        QVERIFY(form->Memo1->document().modifiedMark());
    }

    void editorColourAndFontCommandsApplyTheChoice()
    {
        // Answers the colour dialog that the command is about to open.
        seams->dialogs.colours.push_back(QColor(10, 20, 30));
        form->button(Command::EditorColour)->click();
        QCOMPARE(form->Memo1->backgroundColour(), QColor(10, 20, 30));
        QFont chosen(QStringLiteral("DejaVu Serif"), 14);
        chosen.setBold(true);
        // The dialog returns a font and a colour together, and both have to arrive in the editor.
        seams->dialogs.fonts.push_back(FontChoice{chosen, QColor(Qt::darkGreen)});
        form->button(Command::EditorFont)->click();
        QCOMPARE(form->Memo1->editorFont().pointSize(), 14);
        QCOMPARE(form->Memo1->fontColour(), QColor(Qt::darkGreen));
    }

    void printingWritesTheLinesToThePrinter()
    {
        if (QStandardPaths::findExecutable("pdftotext").isEmpty()) QSKIP("pdftotext is not installed");
        const QString pdf = path("out.pdf");
        // 400 letters do not fit on one printed line. No other word here has a "w", so a count of
        // 400 shows that none is lost where the line is broken.
        form->Memo1->replaceSelection(QStringLiteral("one line\r\nsecond line\r\n") + QString(400, u'w'));
        seams->dialogs.printFile = pdf;
        seams->dialogs.printAnswers.push_back(true);
        form->button(Command::Print)->click();
        QProcess text;
        // "-layout" keeps the lines as they stand on the page, which the check for the continued
        // line needs; "-" sends the text to standard output.
        text.start("pdftotext", {"-layout", pdf, "-"});
        QVERIFY(text.waitForFinished());
        const QString printed = QString::fromUtf8(text.readAllStandardOutput());
        QVERIFY(printed.contains(QStringLiteral("one line")));
        QVERIFY(printed.contains(QStringLiteral("second line")));
        QVERIFY(printed.count(u'w') == 400);
        QVERIFY(printed.split(u'\n').filter(QStringLiteral("www")).size() >= 2); // the long line continues

        // An empty document prints one blank page; a cancelled dialog prints nothing.
        form->Memo1->document().clear();
        seams->dialogs.printFile = path("empty.pdf");
        // One answer for each of the two print commands below: accepted, then cancelled.
        seams->dialogs.printAnswers = {true, false};
        form->button(Command::Print)->click();
        QProcess info;
        info.start("pdfinfo", {path("empty.pdf")});
        QVERIFY(info.waitForFinished());
        // The \b keeps a count such as 10 from passing as 1.
        QVERIFY(QString::fromUtf8(info.readAllStandardOutput()).contains(QRegularExpression("Pages:\\s+1\\b")));
        seams->dialogs.printFile = path("cancelled.pdf");
        form->button(Command::Print)->click();
        QVERIFY(!QFile::exists(path("cancelled.pdf")));
    }

    void keyCodeButtonShowsVirtualKeyCodes_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<QString>("code");
        // The expected values are Windows virtual-key codes. For letters they agree with Qt's,
        // while Shift, Enter and F5 have quite different numbers in Qt and need translating.
        QTest::newRow("A") << int(Qt::Key_A) << "65";
        QTest::newRow("Shift") << int(Qt::Key_Shift) << "16";
        QTest::newRow("Enter") << int(Qt::Key_Return) << "13";
        QTest::newRow("F5") << int(Qt::Key_F5) << "116";
    }
    void keyCodeButtonShowsVirtualKeyCodes()
    {
        QFETCH(int, key);
        QFETCH(QString, code);
        form->BitBtn1->setFocus();
        // Only a release is sent: the code appears when the key comes up. The button has the
        // focus, so the key goes to it.
        QTest::keyRelease(form->BitBtn1, Qt::Key(key));
        QCOMPARE(form->Label1->text(), code);
    }

    void leftButtonDragsTheBannerAndRightButtonDoesNot()
    {
        const QPoint start = form->Panel2->pos();
        QTest::mousePress(form->Panel2, Qt::RightButton, {}, QPoint(5, 5));
        QTest::mouseRelease(form->Panel2, Qt::RightButton, {}, QPoint(5, 5));
        QCOMPARE(form->Panel2->pos(), start);
        QTest::mousePress(form->Panel2, Qt::LeftButton, {}, QPoint(5, 5));
        // Built by hand to state that the left button is held during the move. From the grip at
        // (5, 5) to (25, 15) is a way of 20 by 10, which the banner must follow exactly.
        QMouseEvent move(QEvent::MouseMove, QPointF(25, 15), form->Panel2->mapToGlobal(QPointF(25, 15)),
                         Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(form->Panel2, &move);
        QTest::mouseRelease(form->Panel2, Qt::LeftButton, {}, QPoint(25, 15));
        QCOMPARE(form->Panel2->pos(), start + QPoint(20, 10));
    }

    // Each command the table gives a button has one, shown within the panel,
    // clear of the other buttons and on top where it is clicked; each with a
    // panel-menu caption is in the panel menu, which holds nothing else.
    void everyCommandHasItsButtonAndPanelItem()
    {
        QList<QRect> buttons;
        QStringList panelItems;
        // An item's text can carry its shortcut behind a tab, so the part before it is compared
        // with the caption.
        for (QAction *item : form->PopupMenu2->actions()) panelItems.append(item->text().section(u'\t', 0, 0));
        qsizetype panelRows = 0;
        for (const CommandRow &row : commandRows()) {
            if (row.panelCaption) {
                ++panelRows;
                QVERIFY2(panelItems.contains(QString::fromUtf8(row.panelCaption)), row.panelCaption);
            }
            // A zero number means that the command has no button.
            if (!row.button) continue;
            const QString name = QStringLiteral("SpeedButton%1").arg(row.button);
            QToolButton *button = form->button(row.command);
            QVERIFY2(button && button->isVisible(), qPrintable(name));
            QVERIFY2(form->Panel1->rect().contains(button->geometry()), qPrintable(name));
            // childAt() gives the topmost child at that point. Another widget lying over the
            // button's centre would take its clicks.
            QVERIFY2(form->Panel1->childAt(button->geometry().center()) == button, qPrintable(name + " is covered"));
            // Compared with the buttons seen so far, which covers each pair once.
            for (const QRect &other : buttons)
                QVERIFY2(!other.intersects(button->geometry()), qPrintable(name + " overlaps another button"));
            buttons.append(button->geometry());
        }
        // Each caption of the table was found in the menu; equal counts then leave no room for an
        // extra item.
        QCOMPARE(panelItems.size(), panelRows);
    }

    void theMenusCarryTheirCommands()
    {
        QCOMPARE(form->menuItem("N2")->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_O));
        QCOMPARE(form->menuItem("N30")->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_F3));
        QVERIFY(form->menuItem("N35")->shortcut().isEmpty());
        // The blank at the end belongs to the text.
        QCOMPARE(form->button(Command::Save)->toolTip(), QStringLiteral("Сохранить "));
        QStringList bar;
        for (QAction *item : form->menuBar()->actions()) bar.append(item->text());
        QCOMPARE(bar, (QStringList{"Файл", "Правка", "О...", "Сообщения", "Сервис"}));
        QStringList file;
        for (QAction *item : form->menuBar()->actions().at(0)->menu()->actions())
            file.append(item->isSeparator() ? QStringLiteral("-") : item->text());
        // The first ten entries are fixed; later ones may be added without changing this list,
        // provided a separator comes first.
        QCOMPARE(file.first(10), (QStringList{"Открыть", "Новый документ", "Просмотр", "Сохранить", "Сохранить как...",
                                              "-", "Печать", "Параметры страницы", "-", "Выход"}));
        // Items beyond the command table's follow them, after a separator.
        QVERIFY(file.size() == 10 || file.at(10) == u"-");
        QCOMPARE(form->windowTitle(), QStringLiteral("Tagloom 3.0"));

        // A panel menu item runs the command of the same caption.
        form->Memo1->replaceSelection(QStringLiteral("text"));
        form->PopupMenu2->actions().at(1)->trigger(); // "Новый"
        QCOMPARE(form->Memo1->documentText(), QString());
    }

    void tableGeneratorAsksFirst()
    {
        QWidget table;
        WindowSet windows;
        windows.form6 = &table;
        form->setWindowSet(windows);
        // The first click is refused and must leave the window hidden; the second is confirmed and
        // must show it.
        seams->boxes.answers = {BoxNo, BoxYes};
        form->button(Command::TablePage)->click();
        QVERIFY(table.isHidden());
        QCOMPARE(seams->boxes.shown[0].text,
                 QStringLiteral("Действительно ли Вы хотите\n\rсгенерировать страницу на основе базы данных?"));
        QCOMPARE(seams->boxes.shown[0].kind, BoxKind::Confirmation);
        form->button(Command::TablePage)->click();
        QVERIFY(!table.isHidden());
        // The form lives on until cleanup(), while table is destroyed at the end of this test, so
        // the form must not keep a pointer to it.
        form->setWindowSet({});
    }

    void previewTabWritesThePageAndFallsBack_data()
    {
        QTest::addColumn<bool>("keyboard");
        QTest::newRow("mouse") << false;
        QTest::newRow("keyboard") << true;
    }
    void previewTabWritesThePageAndFallsBack()
    {
        QFETCH(bool, keyboard);
        // The text on disk must be the editor's own, CRLF included, and unsaved changes are part
        // of the preview.
        form->Memo1->replaceSelection(QStringLiteral("<HTML>\r\n"));
        chooseTab(1, keyboard);
        QCOMPARE(TextListFile::readBytes(QStringLiteral("Htmltest.html")), QByteArray("<HTML>\r\n"));
        QCOMPARE(seams->launcher.launches.size(), 1);
        QCOMPARE(seams->launcher.launches[0].target, QStringLiteral("Htmltest.html"));
        QCOMPARE(seams->launcher.launches[0].show, ShowMode::Minimised);
        // The second tab only starts the preview; after a success the window returns to the
        // editor's tab.
        QCOMPARE(form->PageControl1->currentIndex(), 0);
        QVERIFY(seams->boxes.shown.isEmpty());
    }

    void failedPreviewWriteStaysOnTheSecondTab()
    {
        // A folder with the name of the preview file makes the write fail, whoever runs the test.
        QVERIFY(QDir().mkdir(QStringLiteral("Htmltest.html")));
        chooseTab(1, true);
        QCOMPARE(seams->boxes.shown.size(), 1);
        QCOMPARE(seams->boxes.shown[0].style, BoxRequest::DefaultError);
        QVERIFY(seams->launcher.launches.isEmpty());
        QCOMPARE(form->PageControl1->currentIndex(), 1);
        // Going back to the first tab must write nothing, so the count of boxes stays at one.
        chooseTab(0, true);
        QCOMPARE(form->PageControl1->currentIndex(), 0);
        QCOMPARE(seams->boxes.shown.size(), 1);
        QVERIFY(seams->launcher.launches.isEmpty());
    }

    // The working folder may be shared with other users: a link of another
    // user standing at "Htmltest.html" refuses the preview and the file it
    // names keeps its bytes; the user's own link is followed.
    void previewFollowsOnlyTheUsersOwnLink_data()
    {
        QTest::addColumn<bool>("othersLink");
        QTest::newRow("the user's own link") << false;
        QTest::newRow("another user's link") << true;
    }
    void previewFollowsOnlyTheUsersOwnLink()
    {
        QFETCH(bool, othersLink);
        if (othersLink && ::geteuid() != 0)
            QSKIP("a link of another user can only be made by root (CI runs as root)");
        // The link's target lies outside the working folder, as a user's real file would.
        QTemporaryDir elsewhere;
        const QString target = elsewhere.filePath(QStringLiteral("profile"));
        TextListFile::writeBytes(target, "mine");
        QVERIFY(QFile::link(target, QStringLiteral("Htmltest.html")));
        // lchown() changes the owner of the link itself; chown() would follow it and change the
        // target instead.
        if (othersLink) QCOMPARE(::lchown("Htmltest.html", 65534, 65534), 0); // nobody
        form->Memo1->replaceSelection(QStringLiteral("<HTML>"));
        chooseTab(1, true);
        if (othersLink) {
            QCOMPARE(seams->boxes.shown.size(), 1);
            QVERIFY2(seams->boxes.shown[0].text.contains(QStringLiteral("символическая ссылка пользователя nobody")),
                     qPrintable(seams->boxes.shown[0].text));
            QVERIFY(seams->launcher.launches.isEmpty());
            QCOMPARE(TextListFile::readBytes(target), QByteArray("mine"));
        } else {
            QVERIFY(seams->boxes.shown.isEmpty());
            QCOMPARE(seams->launcher.launches.size(), 1);
            // The user's own link is written through: the page lands in the file that it names.
            QCOMPARE(TextListFile::readBytes(target), QByteArray("<HTML>"));
        }
        // In both cases the link must still be one, not replaced by a regular file.
        QVERIFY(QFileInfo(QStringLiteral("Htmltest.html")).isSymLink());
    }

    void findDialogMovesOffTheTextItSelected()
    {
        // Enough lines that the text found near the top has room below it for the dialog to move
        // to.
        QString text;
        for (int line = 0; line < 30; ++line)
            text += QStringLiteral("line %1\r\n").arg(line);
        form->Memo1->document().replaceAll(text + QStringLiteral("target"));
        form->button(Command::Find)->click();
        auto *find = form->findChild<QDialog *>(QStringLiteral("FindDialog1"));
        QVERIFY(find && find->isVisible());
        // The carriage return is part of the search, so the match reaches into the line break, and
        // the field has to pass it on unchanged.
        find->findChild<QLineEdit *>(QStringLiteral("FindEdit"))->setText(QStringLiteral("line 3\r"));
        const QRect memoOnScreen(form->Memo1->mapToGlobal(QPoint(0, 0)), form->Memo1->size());
        // Laid over the first lines of the editor, where the match will be, so the dialog has to
        // give way.
        find->move(memoOnScreen.topLeft());
        QTest::mouseClick(find->findChild<QPushButton *>(QStringLiteral("FindNextButton")), Qt::LeftButton);
        QCOMPARE(form->Memo1->selectedDocumentText(), QStringLiteral("line 3\r"));
        const QRect selection = form->Memo1->selectionOnScreen();
        // An empty rectangle intersects nothing, so without this check the next one could pass
        // without a selection in sight.
        QVERIFY(!selection.isEmpty());
        QVERIFY(!find->frameGeometry().intersects(selection));
        // Moving away must not push the dialog off the screen.
        QVERIFY(form->screen()->availableGeometry().contains(find->frameGeometry()));
    }

    void bothTabCaptionsShowLeftOfTheColourBox()
    {
        QTabBar *tabs = form->PageControl1;
        for (int i = 0; i < tabs->count(); ++i) {
            const QRect tab = tabs->tabRect(i);
            // A tab narrower than its caption would show it cut short.
            QVERIFY(tab.width() >= tabs->fontMetrics().horizontalAdvance(tabs->tabText(i)));
            QVERIFY(tabs->x() + tab.right() < form->ColorBox1->x());
        }
        QCOMPARE(tabs->tabText(1), QStringLiteral("Показать в браузере"));
    }

    void startUpDocumentIsLoadedFromTheWorkingDirectory()
    {
        fixture->end();
        // Written between the end of one window and the start of the next, because the file is
        // read at start-up. The relative name means the working directory.
        TextListFile::writeBytes(QStringLiteral("HTML.txt"), "<BODY>\n");
        form = &fixture->start();
        QFile::remove(QStringLiteral("HTML.txt"));
        QCOMPARE(form->Memo1->documentText(), QStringLiteral("<BODY>\r\n"));
        // Loading the start-up text is not an edit, even though its LF has become CRLF.
        QVERIFY(!form->Memo1->document().modifiedMark());
    }
};

QTEST_MAIN(MainWindowTest)
#include "test_main_window.moc"
