/*
 * Drives the commands that put text into the editor, and the find and replace dialogs, through the
 * window's own buttons, menus and boxes, then checks the text, the selection, the modified mark
 * and the message boxes. init() builds a new fixture for each test and takes the seams, the window
 * and the editor from it; cleanup() destroys it. A test typically sets the document, queues
 * answers in the seams where a command asks for something, triggers the command and compares.
 * verifyUndoRevertsTo() has to follow directly on the change it checks, since Undo acts on the
 * latest one.
 */
#include "editor/memo.h"
#include "platform/date_time_texts.h"
#include "shell/main_window.h"
#include "support/main_window_fixture.h"
#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QToolButton>
#include <QSpontaneKeyEvent>
#include <QtTest>

class InsertWindowTest : public QObject {
    Q_OBJECT
    std::unique_ptr<MainWindowFixture> fixture;
    // These three pointers are not owned here: init() takes them anew for each test, and they must
    // not be used once cleanup() has reset the fixture.
    ScriptedSeams *seams = nullptr;
    TForm1 *window = nullptr;
    Memo *memo = nullptr;

    // The mark is cleared after the text is in place, so a mark found later comes from the command
    // under test. The start of the selection is set before its length, which counts from there.
    void setDocument(const QString &text, int selStart = 0, int selLength = 0)
    {
        memo->document().replaceAll(text);
        memo->document().setModifiedMark(false);
        memo->setSelStart(selStart);
        memo->setSelLength(selLength);
    }
    void click(Command command) { window->button(command)->click(); }
    void press(QWidget *target, Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        QTest::keyClick(target, key, modifiers);
    }
    // Found by object name; the result is null while no such dialog exists, so tests that open one
    // for the first time check it before use.
    QDialog *dialog(const char *name) { return window->findChild<QDialog *>(QLatin1String(name)); }
    QLineEdit *field(QDialog *dialog, const char *name) { return dialog->findChild<QLineEdit *>(QLatin1String(name)); }
    QPushButton *button(QDialog *dialog, const char *name) { return dialog->findChild<QPushButton *>(QLatin1String(name)); }
    // Picks a row as a user does, in the open list. Setting the current index from code would not
    // count as a user's choice, and choosing the row that is already current would then change
    // nothing. The popup must be open first, or the view has no laid-out row to click.
    void chooseColour(int row)
    {
        QComboBox *box = window->ColorBox1;
        box->showPopup();
        QAbstractItemView *view = box->view();
        const QPoint centre = view->visualRect(view->model()->index(row, 0)).center();
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, centre);
    }
    // Undo right after a command insertion restores the text as it was
    // before it; Undo again puts the insertion back.
    void verifyUndoRevertsTo(const QString &before)
    {
        // Taken before the first Undo, to be compared after the second. The document ends as it
        // began, so a test can go on from the inserted text.
        const QString after = memo->documentText();
        click(Command::Undo);
        QCOMPARE(memo->documentText(), before);
        click(Command::Undo);
        QCOMPARE(memo->documentText(), after);
    }
    void wheel(QWidget *target, int notches)
    {
        const QPointF at(target->width() / 2.0, target->height() / 2.0);
        // 120 units of angle are one notch, and a negative y turns the wheel down, toward later
        // entries: wheel(box, 2) sends -240.
        QWheelEvent event(at, target->mapToGlobal(at), QPoint(), QPoint(0, -120 * notches), Qt::NoButton,
                          Qt::NoModifier, Qt::NoScrollPhase, false);
        QSpontaneKeyEvent::setSpontaneous(&event); // as from the window system: it may move the focus
        QApplication::sendEvent(target, &event);
    }

private slots:
    void init()
    {
        fixture = std::make_unique<MainWindowFixture>();
        seams = &fixture->seams();
        window = &fixture->start();
        // Memo1 is read last because it belongs to the window that start() returns.
        memo = window->Memo1;
    }
    void cleanup() { fixture.reset(); }

    void tagItemReplacesSelectionWithItsText_data()
    {
        QTest::addColumn<QString>("item");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QString>("text");
        // Object name, caption and inserted text of an item. The names are used to look the items
        // up, so they must match the window's letter for letter, clipped ones such as "ABLE1"
        // included. Most texts are a pair of tags; IMG, EMBED and HR have no closing tag.
        const char *rows[][3] = {
            {"Body1", "<BODY>", "<BODY></BODY>"}, {"FONT1", "<FONT>", "<FONT></FONT>"},
            {"ABLE1", "<TABLE>", "<TABLE></TABLE>"}, {"R1", "<TR>", "<TR></TR>"},
            {"H1", "<TH>", "<TH></TH>"}, {"D1", "<TD>", "<TD></TD>"},
            {"H11", "<H1>", "<H1></H1>"}, {"H21", "<H2>", "<H2></H2>"},
            {"H31", "<H3>", "<H3></H3>"}, {"ITLE1", "<TITLE>", "<TITLE></TITLE>"},
            {"H41", "<H4>", "<H4></H4>"}, {"H51", "<H5>", "<H5></H5>"},
            {"H61", "<H6>", "<H6></H6>"}, {"CENTER1", "<CENTER>", "<CENTER></CENTER>"},
            {"LEFT1", "<LEFT>", "<LEFT></LEFT>"}, {"RIGHT1", "<RIGHT>", "<RIGHT></RIGHT>"},
            {"P1", "<P>", "<P></P>"}, {"UL1", "<UL>", "<UL></UL>"},
            {"OL1", "<OL>", "<OL></OL>"}, {"LI1", "<LI>", "<LI></LI>"},
            {"BR1", "<BR>", "<BR></BR>"}, {"SCRIPT1", "<SCRIPT>", "<SCRIPT></SCRIPT>"},
            {"BODY2", "<TBODY>", "<TBODY></TBODY>"}, {"B1", "<B>", "<B></B>"},
            {"I1", "<I>", "<I></I>"}, {"U1", "<U>", "<U></U>"},
            {"ELETYPE1", "<TELETYPE>", "<TELETYPE></TELETYPE>"}, {"STRIKE1", "<STRIKE>", "<STRIKE></STRIKE>"},
            {"SUP1", "<SUP>", "<SUP></SUP>"}, {"SUB1", "<SUB>", "<SUB></SUB>"},
            {"CAPTION1", "<CAPTION>", "<CAPTION></CAPTION>"}, {"AHREF1", "<A HREF>", "<A HREF=\"\"></A>"},
            {"ANAME1", "<A NAME>", "<A NAME=\"\"></A>"}, {"IMG1", "<IMG>", "<IMG>"},
            {"EMBED1", "<EMBED>", "<EMBED>"}, {"HR1", "<HR>", "<HR COLOR=\"\">"},
        };
        for (const auto &row : rows)
            QTest::newRow(row[0]) << row[0] << row[1] << row[2];
    }
    void tagItemReplacesSelectionWithItsText()
    {
        QFETCH(QString, item);
        QFETCH(QString, caption);
        QFETCH(QString, text);
        // The table has 36 rows with different names, and each row must find its own item, so the
        // menu can hold no item that the table lacks.
        QCOMPARE(window->PopupMenu1->actions().size(), 36);
        auto *action = window->PopupMenu1->findChild<QAction *>(item);
        QVERIFY(action);
        // findChild() would also find an action that is merely owned by the menu; this makes sure
        // that it is really listed there.
        QVERIFY(window->PopupMenu1->actions().contains(action));
        QCOMPARE(action->text(), caption);
        QVERIFY(action->shortcut().isEmpty());

        // Selects "word". With B1 the result is "a <B></B> here" and the caret stands at 2 + 7 =
        // 9, behind the closing tag and not between the tags.
        setDocument(QStringLiteral("a word here"), 2, 4);
        action->trigger();
        QCOMPARE(memo->documentText(), QStringLiteral("a ") + text + QStringLiteral(" here"));
        QCOMPARE(memo->selStart(), qint64(2 + text.size()));
        QCOMPARE(memo->selLength(), qint64(0));
        QVERIFY(memo->document().modifiedMark());
        verifyUndoRevertsTo(QStringLiteral("a word here"));
    }

    void colourBoxInsertsOnEveryChoiceAndKeepsTheFocus()
    {
        QComboBox *box = window->ColorBox1;
        QCOMPARE(box->count(), 20);
        QCOMPARE(box->currentText(), QStringLiteral("clBlack"));
        QVERIFY(!box->itemIcon(0).isNull());
        // Filling the box and setting its first entry at start-up must not count as a choice, or a
        // new document would begin with a colour in it.
        QCOMPARE(memo->documentText(), QString());
        QVERIFY(!memo->document().modifiedMark());

        box->setFocus();
        // Each Down moves one row and inserts at once. The second colour lands behind the first
        // because the caret is left after the inserted text.
        press(box, Qt::Key_Down);
        press(box, Qt::Key_Down);
        QCOMPARE(memo->documentText(), QStringLiteral("\"#800000\"\"#008000\""));
        QCOMPARE(QApplication::focusWidget(), box);
        // Undo takes back the second colour alone: the two key presses are separate steps.
        verifyUndoRevertsTo(QStringLiteral("\"#800000\""));

        setDocument(QString());
        chooseColour(1);
        QCOMPARE(memo->documentText(), QStringLiteral("\"#800000\""));
        // Row 4 is chosen twice in a row, so the second click does not change the current entry.
        chooseColour(4);
        chooseColour(4); // the entry already selected inserts again
        QCOMPARE(memo->documentText(), QStringLiteral("\"#800000\"\"#000080\"\"#000080\""));
        QCOMPARE(box->currentText(), QStringLiteral("clNavy"));
    }

    void insertFileNameTakesTheNameWithoutItsFolder()
    {
        // The caret stands between the brackets. Ten characters of "index.html" go in at 1, which
        // leaves it at 11.
        setDocument(QStringLiteral("[]"), 1);
        // Answers are used up in order: a path for the first click, then nullopt, which stands for
        // a cancelled chooser.
        seams->files.answers = {QStringLiteral("/some/folder/index.html"), std::nullopt};
        click(Command::InsertFileName);
        QCOMPARE(memo->documentText(), QStringLiteral("[index.html]"));
        QCOMPARE(memo->selStart(), qint64(11));
        // Cleared after the first insertion, so the check below can tell whether the cancelled one
        // set it again.
        memo->document().setModifiedMark(false);
        click(Command::InsertFileName);
        QCOMPARE(memo->documentText(), QStringLiteral("[index.html]"));
        QVERIFY(!memo->document().modifiedMark());
        // Both clicks must have asked; otherwise the unchanged text would not prove that a cancel
        // was handled.
        QCOMPARE(seams->files.requests.size(), qsizetype(2));
    }

    void dateAndTimeFollowTheUsersLocale()
    {
        fixture->useLocale(QLocale(QStringLiteral("ru_RU")));
        // Day and month differ and are both below 10, as are the parts of the time, so a swapped
        // order or a missing leading zero shows up in "05.03.2004" and "09:07:03".
        seams->clock.moment = QDateTime(QDate(2004, 3, 5), QTime(9, 7, 3));
        click(Command::InsertDate);
        QCOMPARE(memo->documentText(), QStringLiteral("05.03.2004"));
        // Put in between the commands as a change of its own; the Undo below therefore leaves the
        // date and the space and removes just the time.
        memo->replaceSelection(QStringLiteral(" "));
        click(Command::InsertTime);
        QCOMPARE(memo->documentText(), QStringLiteral("05.03.2004 09:07:03"));
        verifyUndoRevertsTo(QStringLiteral("05.03.2004 "));
    }

    void findStepsThroughOccurrencesAndWraps()
    {
        setDocument(QStringLiteral("abcabc"));
        // True before the search and false after a match: the selection has to stay visible while
        // the dialog has the focus. A search that finds nothing leaves it true.
        QVERIFY(memo->hideSelection());
        window->menuItem(QStringLiteral("N21"))->trigger();
        QDialog *find = dialog("FindDialog1");
        QVERIFY(find && find->isVisible() && !find->isModal());
        QLineEdit *text = field(find, "FindEdit");
        QTest::keyClicks(text, QStringLiteral("b"));
        // "b" stands at 1 and 4 in "abcabc"; the third click finds nothing after 4 and starts
        // again from the top, without a message box.
        const qint64 expected[] = {1, 4, 1};
        for (const qint64 start : expected) {
            QTest::mouseClick(button(find, "FindNextButton"), Qt::LeftButton);
            QCOMPARE(memo->selStart(), start);
            QCOMPARE(memo->selLength(), qint64(1));
        }
        QVERIFY(!memo->hideSelection());
        QVERIFY(seams->boxes.shown.isEmpty());
        QVERIFY(!memo->document().modifiedMark());

        // Closed and shown again: the same dialog with its text kept.
        find->close();
        click(Command::Find);
        QCOMPARE(dialog("FindDialog1"), find);
        QVERIFY(find->isVisible());
        QCOMPARE(text->text(), QStringLiteral("b"));
        // The field cuts text longer than 255 characters, also when it is set by code.
        text->setText(QString(300, u'x'));
        QCOMPARE(text->text().size(), 255);
    }

    void findWithoutOccurrenceShowsTheBox_data()
    {
        QTest::addColumn<QString>("search");
        QTest::addColumn<QString>("message");
        // Matching case is the default, so "Abc" is not found in "abc".
        QTest::newRow("case differs") << "Abc" << "Строка Abc не найдена!";
        // The empty search text is placed in the message as it is, which leaves two spaces side by
        // side. It counts as not found, not as a match of length 0.
        QTest::newRow("empty search") << "" << "Строка  не найдена!";
    }
    void findWithoutOccurrenceShowsTheBox()
    {
        QFETCH(QString, search);
        QFETCH(QString, message);
        // Selects "b"; a search without a result must leave this selection alone.
        setDocument(QStringLiteral("abc"), 1, 1);
        click(Command::Find);
        QDialog *find = dialog("FindDialog1");
        field(find, "FindEdit")->setText(search);
        QTest::mouseClick(button(find, "FindNextButton"), Qt::LeftButton);
        QCOMPARE(seams->boxes.shown.size(), qsizetype(1));
        const BoxRequest &box = seams->boxes.shown.first();
        QCOMPARE(box.style, BoxRequest::Typed);
        QCOMPARE(box.kind, BoxKind::Confirmation);
        QCOMPARE(box.buttons, int(BoxOk));
        QCOMPARE(box.text, message);
        QCOMPARE(memo->selStart(), qint64(1));
        QCOMPARE(memo->selLength(), qint64(1));
        QVERIFY(memo->hideSelection());
    }

    void replaceAllRewritesEveryOccurrence_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("search");
        QTest::addColumn<QString>("replacement");
        QTest::addColumn<QString>("expected");
        QTest::addColumn<int>("caret");
        // One pass is not enough here: replacing gives "aab", which holds a new "ab", then "ab",
        // then "b". The result is reached only when no match is left.
        QTest::newRow("passes") << "aaab" << "ab" << "b" << "b" << 1;
        QTest::newRow("every occurrence") << "aXa" << "a" << "A" << "AXA" << 3;
        QTest::newRow("empty replacement") << "aXa" << "a" << "" << "X" << 1;
        // Repeating until no match is left would never end here, as "aa" always holds another "a".
        // Each original match is replaced once.
        QTest::newRow("replacement holding the search text ends") << "aXa" << "a" << "aa" << "aaXaa" << 5;
        // The caret is counted in characters, not UTF-8 bytes: 8 for "Привет, " and 3 for "мир"
        // make 11. The capitalised word stays, since case counts.
        QTest::newRow("cyrillic") << "Привет, привет" << "привет" << "мир" << "Привет, мир" << 11;
    }
    void replaceAllRewritesEveryOccurrence()
    {
        QFETCH(QString, text);
        QFETCH(QString, search);
        QFETCH(QString, replacement);
        QFETCH(QString, expected);
        QFETCH(int, caret);
        setDocument(text);
        window->menuItem(QStringLiteral("N22"))->trigger();
        QDialog *replace = dialog("ReplaceDialog1");
        QVERIFY(replace && replace->isVisible() && !replace->isModal());
        field(replace, "FindEdit")->setText(search);
        field(replace, "ReplaceEdit")->setText(replacement);
        QPushButton *all = button(replace, "ReplaceAllButton");
        QCOMPARE(all->text(), QStringLiteral("Заменить все"));
        QTest::mouseClick(all, Qt::LeftButton);
        QCOMPARE(memo->documentText(), expected);
        // The caret ends behind the last replacement, with nothing selected.
        QCOMPARE(memo->selStart(), qint64(caret));
        QCOMPARE(memo->selLength(), qint64(0));
        QVERIFY(memo->document().modifiedMark());
        QVERIFY(!memo->hideSelection());
        QVERIFY(seams->boxes.shown.isEmpty());
        // However many matches were replaced, a single Undo brings back the whole text.
        verifyUndoRevertsTo(text);
    }

    // Enter in the replace dialog is "Найти далее": it selects, and replaces nothing.
    void enterInTheReplaceDialogFindsTheNextOccurrence()
    {
        setDocument(QStringLiteral("a b a b a"));
        click(Command::Replace);
        QDialog *replace = dialog("ReplaceDialog1");
        QLineEdit *what = field(replace, "FindEdit");
        QTest::keyClick(what, Qt::Key_A);
        // The matches stand at 0, 4 and 8. Enter goes to the text field both times, so the dialog
        // has to handle it there; the button click below then goes on to 8 from the same place.
        for (const qint64 start : {0, 4}) {
            QTest::keyClick(what, Qt::Key_Return);
            QCOMPARE(memo->selStart(), start);
            QCOMPARE(memo->selLength(), qint64(1));
        }
        QTest::mouseClick(button(replace, "FindNextButton"), Qt::LeftButton);
        QCOMPARE(memo->selStart(), qint64(8));
        QCOMPARE(memo->documentText(), QStringLiteral("a b a b a"));
        QVERIFY(!memo->document().modifiedMark());
        QVERIFY(!memo->hideSelection());
    }

    // "Заменить" replaces the selected match only, then selects the next; a
    // selection that is no match is only moved to the next match.
    void replaceGoesOneMatchAtATime()
    {
        setDocument(QStringLiteral("a b a b a"), 2, 1);
        click(Command::Replace);
        QDialog *replace = dialog("ReplaceDialog1");
        field(replace, "FindEdit")->setText(QStringLiteral("a"));
        // Longer than the text it replaces, so the places of later matches shift: with the one at
        // 4 replaced, the last "a" moves from 8 to 9.
        field(replace, "ReplaceEdit")->setText(QStringLiteral("Яя"));
        QPushButton *one = button(replace, "ReplaceButton");
        QCOMPARE(one->text(), QStringLiteral("Заменить"));
        struct Step {
            const char *text;
            qint64 selStart;
        };
        const Step steps[] = {
            {"a b a b a", 4},    // "b" selected: no match, only the next is selected
            {"a b Яя b a", 9},
            {"a b Яя b Яя", 0}, // wraps to the first
        };
        for (const Step &step : steps) {
            QTest::mouseClick(one, Qt::LeftButton);
            // The steps hold UTF-8 source text, so they are decoded before the comparison.
            QCOMPARE(memo->documentText(), QString::fromUtf8(step.text));
            QCOMPARE(memo->selStart(), step.selStart);
            QCOMPARE(memo->selLength(), qint64(1));
        }
        QVERIFY(memo->document().modifiedMark());
        click(Command::Undo); // one replacement at a time
        QCOMPARE(memo->documentText(), QStringLiteral("a b Яя b a"));
        // Selects the first "a" by hand, as Undo need not leave a match selected. The next click
        // replaces it and selects the last "a" in "Яя b Яя b a".
        memo->setSelStart(0);
        memo->setSelLength(1);
        QTest::mouseClick(one, Qt::LeftButton);
        QTest::mouseClick(one, Qt::LeftButton); // the last one
        QCOMPARE(memo->documentText(), QStringLiteral("Яя b Яя b Яя"));
        // The last click still replaces its match, and then finds no further one to select. That
        // gives the one message box.
        QCOMPARE(seams->boxes.shown.size(), qsizetype(1));
        QCOMPARE(seams->boxes.shown.first().text, QStringLiteral("Строка a не найдена!"));
    }

    // The options of both dialogs reach the search: case, whole word,
    // direction and regular expressions.
    void theDialogsOptionsAreHonoured()
    {
        setDocument(QStringLiteral("Кот котёнок КОТ"));
        click(Command::Find);
        QDialog *find = dialog("FindDialog1");
        // The button() helper finds push buttons only; this one takes their common base class, so
        // it serves for check boxes and direction buttons alike.
        auto box = [](QDialog *dialog, const char *name) { return dialog->findChild<QAbstractButton *>(QLatin1String(name)); };
        QCOMPARE(box(find, "MatchCaseBox")->text(), QStringLiteral("Учитывать регистр"));
        QVERIFY(box(find, "MatchCaseBox")->isChecked());
        QCOMPARE(box(find, "WholeWordBox")->text(), QStringLiteral("Слово целиком"));
        QCOMPARE(box(find, "RegexBox")->text(), QStringLiteral("Регулярное выражение"));
        QVERIFY(box(find, "DownButton")->isChecked());
        // The box starts out checked, so a click turns matching case off.
        box(find, "MatchCaseBox")->click();
        box(find, "WholeWordBox")->click();
        field(find, "FindEdit")->setText(QStringLiteral("кот"));
        QPushButton *next = button(find, "FindNextButton");
        // With case ignored and whole words asked for, "Кот" at 0 and "КОТ" at 12 match. "котёнок"
        // at 4 merely begins with the text and is passed over.
        for (const qint64 start : {0, 12, 0}) {
            QTest::mouseClick(next, Qt::LeftButton);
            QCOMPARE(memo->selStart(), start);
        }
        // Searching upward from the match at 0 finds nothing before it and wraps to the last one
        // at 12.
        box(find, "UpButton")->click();
        QTest::mouseClick(next, Qt::LeftButton);
        QCOMPARE(memo->selStart(), qint64(12));

        click(Command::Replace);
        QDialog *replace = dialog("ReplaceDialog1");
        // The replace dialog has its own options: what was set in the find dialog does not apply
        // here. Case still counts, so "КОТ" stays, and parts of words match, so "котёнок" changes.
        box(replace, "RegexBox")->click();
        field(replace, "FindEdit")->setText(QStringLiteral("(К|к)от"));
        // "\1" puts back the letter caught by the brackets, which keeps its case: "Кот" becomes
        // "Кит" and "котёнок" becomes "китёнок".
        field(replace, "ReplaceEdit")->setText(QStringLiteral("\\1ит"));
        QTest::mouseClick(button(replace, "ReplaceAllButton"), Qt::LeftButton);
        QCOMPARE(memo->documentText(), QStringLiteral("Кит китёнок КОТ"));
        verifyUndoRevertsTo(QStringLiteral("Кот котёнок КОТ"));
        QVERIFY(seams->boxes.shown.isEmpty());
    }

    void aBadExpressionIsReportedNotSearched()
    {
        // The document holds the very characters of the bad expression, so a fallback to a plain
        // search would select or replace them and be noticed.
        setDocument(QStringLiteral("(a"), 0, 0);
        click(Command::Replace);
        QDialog *replace = dialog("ReplaceDialog1");
        replace->findChild<QAbstractButton *>(QStringLiteral("RegexBox"))->click();
        field(replace, "FindEdit")->setText(QStringLiteral("(a"));
        for (const char *name : {"FindNextButton", "ReplaceButton", "ReplaceAllButton"})
            QTest::mouseClick(button(replace, name), Qt::LeftButton);
        // One box for each of the three buttons: none of them goes on with a bad expression.
        QCOMPARE(seams->boxes.shown.size(), qsizetype(3));
        for (const BoxRequest &box : std::as_const(seams->boxes.shown)) {
            QCOMPARE(box.style, BoxRequest::DefaultError);
            QCOMPARE(box.text, QStringLiteral("Регулярное выражение (a записано с ошибкой: круглые скобки ( ) не парные."));
        }
        QCOMPARE(memo->documentText(), QStringLiteral("(a"));
        QVERIFY(!memo->document().modifiedMark());
    }

    void wheelOverTheColourBoxNeedsItsFocus()
    {
        QComboBox *box = window->ColorBox1;
        // A wheel-focus control would take the focus from the editor at the first notch.
        QVERIFY((box->focusPolicy() & Qt::WheelFocus) != Qt::WheelFocus);
        memo->setFocus();
        // Without the focus the box must ignore the wheel; a change of its entry would insert a
        // colour into the document while the user merely scrolls past.
        wheel(box, 1);
        wheel(box, 2);
        QCOMPARE(box->currentIndex(), 0);
        QCOMPARE(memo->documentText(), QString());
        box->setFocus();
        // With the focus in the box, one notch down moves from row 0 to row 1.
        wheel(box, 1);
        QCOMPARE(box->currentIndex(), 1);
    }

    void replaceWithoutOccurrenceChangesNothing()
    {
        setDocument(QStringLiteral("abc"), 1, 1);
        memo->document().setModifiedMark(true);
        click(Command::Replace);
        QDialog *replace = dialog("ReplaceDialog1");
        field(replace, "FindEdit")->setText(QStringLiteral("x"));
        field(replace, "ReplaceEdit")->setText(QStringLiteral("y"));
        QTest::mouseClick(button(replace, "ReplaceAllButton"), Qt::LeftButton);
        // Cleared before the second attempt, which uses an empty search text; that must neither
        // change the text nor set the mark.
        memo->document().setModifiedMark(false);
        field(replace, "FindEdit")->clear();
        QTest::mouseClick(button(replace, "ReplaceAllButton"), Qt::LeftButton);
        QCOMPARE(memo->documentText(), QStringLiteral("abc"));
        QVERIFY(!memo->document().modifiedMark());
        QCOMPARE(memo->selStart(), qint64(1));
        QCOMPARE(memo->selLength(), qint64(1));
        // Unlike "find next", replacing all shows no message when there is no match.
        QVERIFY(seams->boxes.shown.isEmpty());
    }
};

QTEST_MAIN(InsertWindowTest)
#include "test_insert_window.moc"
