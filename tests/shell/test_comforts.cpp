// The editor's comforts through the window: go to line, wrapping, folding,
// zoom, bookmarks, the two undo modes and the spelling check.
#include "editor/line_jumps.h"
#include "editor/memo.h"
#include "editor/spelling_marks.h"
#include "shell/go_to_line_dialog.h"
#include "shell/main_window.h"
#include "shell/spelling.h"
#include "support/main_window_fixture.h"
#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QDialog>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QSpinBox>
#include <QtTest>

using B = QsciScintillaBase;

// init() builds a new fixture before each test and each data row, and start() opens a window in
// it. Settings last as long as the fixture, so calling start() again within a test shows what a
// new window reads back, while another test begins with the defaults.
class ComfortsTest : public QObject {
    Q_OBJECT
    std::unique_ptr<MainWindowFixture> fixture;
    // Both pointers follow the latest start(). Dialogs, menus and actions looked up before it
    // belong to the earlier window and have to be looked up again.
    TForm1 *window = nullptr;
    Memo *memo = nullptr;

    void start()
    {
        window = &fixture->start();
        memo = window->Memo1;
        // Spelling marks are off to begin with, so they and their menu cannot disturb other tests;
        // the spelling test turns them on after loading its own dictionary.
        window->findChild<Spelling *>()->marks().setOn(false);
    }
    void press(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        // Sent to the native window rather than to a widget, so the key takes Qt's usual path:
        // shortcuts are tried first, then the widget with the focus gets it. The window must
        // therefore be active and the right widget focused.
        QTest::keyClick(window->windowHandle(), key, modifiers);
    }
    // Scintilla counts lines from 0, so the first line gives 0.
    long caretLine() const { return memo->SendScintilla(B::SCI_LINEFROMPOSITION, static_cast<unsigned long>(memo->SendScintilla(B::SCI_GETCURRENTPOS))); }
    // Clearing the modified mark makes this text count as the saved one, which the undo test
    // relies on when it returns to it.
    void setText(const QString &text, qint64 caret = 0)
    {
        memo->document().replaceAll(text);
        memo->document().setModifiedMark(false);
        memo->setSelStart(caret);
    }
    // Every line ends in CR LF, so the document has count + 1 lines, the last one empty.
    static QString numberedLines(int count)
    {
        QString text;
        for (int i = 1; i <= count; ++i)
            text += QStringLiteral("line %1\r\n").arg(i);
        return text;
    }
    QAction *item(const char *name) const { return window->findChild<QAction *>(QString::fromLatin1(name)); }

private slots:
    void init() { fixture = std::make_unique<MainWindowFixture>(); start(); }
    void cleanup() { fixture.reset(); }

    void goToLineAsksTheNumberAndCentresTheLine()
    {
        setText(numberedLines(500));
        press(Qt::Key_G, Qt::ControlModifier);
        auto *dialog = window->findChild<GoToLineDialog *>();
        QVERIFY(dialog && dialog->isVisible());
        auto *number = dialog->findChild<QSpinBox *>(QStringLiteral("LineNumber"));
        QCOMPARE(number->minimum(), 1);
        QCOMPARE(number->maximum(), 501); // the empty line after the last break too
        QCOMPARE(number->value(), 1);
        // Without selecting, the typed digits would join the 1 already in the box instead of
        // replacing it.
        number->selectAll();
        QTest::keyClicks(number, QStringLiteral("250"));
        QTest::keyClick(number, Qt::Key_Return);
        QVERIFY(!dialog->isVisible());
        // The dialog counts from 1 and Scintilla from 0, so 250 becomes 249.
        QCOMPARE(caretLine(), 249L);
        const long first = memo->SendScintilla(B::SCI_GETFIRSTVISIBLELINE);
        const long onScreen = memo->SendScintilla(B::SCI_LINESONSCREEN);
        // On a window of one or two lines the centring check below would prove next to nothing.
        QVERIFY(onScreen > 2);
        // With 30 lines on screen, the first one shown would be 249 - 15 = 234. Wrapping and
        // folding are off here, so shown lines and document lines have the same numbers.
        QCOMPARE(first, 249 - onScreen / 2);
    }

    void wrapFoldingAndZoomAreKeptInTheSettings()
    {
        setText(QStringLiteral("<html>\r\n<body>\r\n<p>text</p>\r\n</body>\r\n</html>\r\n"));
        QCOMPARE(memo->wrapMode(), QsciScintilla::WrapNone);
        // Margin 2 holds the fold marks; a width of 0 means it is hidden.
        QCOMPARE(memo->SendScintilla(B::SCI_GETMARGINWIDTHN, 2UL), 0L);
        item("WordWrapItem")->trigger();
        item("FoldingItem")->trigger();
        QCOMPARE(memo->wrapMode(), QsciScintilla::WrapWord);
        QVERIFY(memo->SendScintilla(B::SCI_GETMARGINWIDTHN, 2UL) > 0);
        // Fold levels are worked out along with the styling, which Scintilla otherwise leaves
        // until the text is needed for display. Styling from 0 to the end (-1) makes them ready
        // for the next check.
        memo->SendScintilla(B::SCI_COLOURISE, 0UL, -1L);
        QVERIFY(memo->SendScintilla(B::SCI_GETFOLDLEVEL, 1UL) & B::SC_FOLDLEVELHEADERFLAG); // <body> folds

        const int narrow = memo->lineNumberWidth();
        press(Qt::Key_Plus, Qt::ControlModifier);
        press(Qt::Key_Plus, Qt::ControlModifier);
        QCOMPARE(memo->SendScintilla(B::SCI_GETZOOM), 2L);
        // The line number margin has to grow with the digits, or they would be cut off at a larger
        // zoom.
        QVERIFY(memo->lineNumberWidth() > narrow);
        press(Qt::Key_Minus, Qt::ControlModifier);
        // Ends on 1, which is not the default 0, so the new window below can show 1 only by
        // reading the setting.
        QCOMPARE(memo->SendScintilla(B::SCI_GETZOOM), 1L);

        start(); // a new window reads what was kept
        QCOMPARE(memo->wrapMode(), QsciScintilla::WrapWord);
        QVERIFY(item("FoldingItem")->isChecked());
        QVERIFY(memo->SendScintilla(B::SCI_GETMARGINWIDTHN, 2UL) > 0);
        QCOMPARE(memo->SendScintilla(B::SCI_GETZOOM), 1L);
        press(Qt::Key_0, Qt::ControlModifier);
        QCOMPARE(memo->SendScintilla(B::SCI_GETZOOM), 0L);
        item("FoldingItem")->trigger();
        QCOMPARE(memo->SendScintilla(B::SCI_GETMARGINWIDTHN, 2UL), 0L);
    }

    void bookmarksToggleAndFollowTheirLines()
    {
        setText(numberedLines(10));
        // The bookmark margin takes no room until there is a bookmark, and goes again with the
        // last one.
        QCOMPARE(memo->SendScintilla(B::SCI_GETMARGINWIDTHN, 1UL), 0L);
        for (const int line : {2, 7}) {
            memo->SendScintilla(B::SCI_GOTOLINE, static_cast<unsigned long>(line));
            press(Qt::Key_F2, Qt::ControlModifier);
        }
        QVERIFY(memo->SendScintilla(B::SCI_GETMARGINWIDTHN, 1UL) > 0);
        memo->SendScintilla(B::SCI_GOTOLINE, 0UL);
        press(Qt::Key_F2);
        QCOMPARE(caretLine(), 2L);
        press(Qt::Key_F2);
        QCOMPARE(caretLine(), 7L);
        press(Qt::Key_F2); // round past the end
        QCOMPARE(caretLine(), 2L);
        press(Qt::Key_F2, Qt::ControlModifier | Qt::ShiftModifier);
        QCOMPARE(caretLine(), 7L);

        // Two lines typed above move the marks with their lines.
        memo->SendScintilla(B::SCI_GOTOLINE, 0UL);
        // The caret is at the very start, so each Return pushes all the text down by one line: 2
        // becomes 4 and 7 becomes 9.
        press(Qt::Key_Return);
        press(Qt::Key_Return);
        QVERIFY(LineJumps::isBookmarked(*memo, 4) && LineJumps::isBookmarked(*memo, 9));
        QVERIFY(!LineJumps::isBookmarked(*memo, 2));
        memo->SendScintilla(B::SCI_GOTOLINE, 4UL);
        // The same key that set a mark removes it, here at the places the marks have moved to.
        press(Qt::Key_F2, Qt::ControlModifier);
        memo->SendScintilla(B::SCI_GOTOLINE, 9UL);
        press(Qt::Key_F2, Qt::ControlModifier);
        QCOMPARE(memo->SendScintilla(B::SCI_GETMARGINWIDTHN, 1UL), 0L);
    }

    // Each command that promises one Undo keeps it in both modes: one Ctrl+Z
    // takes it back whole; a second redoes it with one level, and takes back
    // the typing before it with many (Ctrl+Y then redoing).
    void oneUndoPromisesHoldInBothModes_data()
    {
        QTest::addColumn<QString>("command");
        QTest::addColumn<bool>("manyLevels");
        for (const bool many : {false, true})
            for (const char *command : {"replace all", "insert file", "paste", "tag", "load"})
                QTest::addRow("%s, %s", command, many ? "many levels" : "one level") << QString::fromLatin1(command) << many;
    }
    void oneUndoPromisesHoldInBothModes()
    {
        QFETCH(QString, command);
        QFETCH(bool, manyLevels);
        // A new fixture starts with one level, so a single trigger switches to many.
        if (manyLevels)
            item("MultiLevelUndoItem")->trigger();
        QCOMPARE(memo->document().multiLevelUndo(), manyLevels);
        const QString inserted = fixture->path(QStringLiteral("inserted.txt"));
        const QString page = fixture->path(QStringLiteral("page.html"));
        // Each file object ends with its turn of the loop, which closes it and writes the content
        // out before a command reads it.
        for (const QString &path : {inserted, page}) {
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write("a\r\nb b\r\n");
        }
        // Caret 5 is the end of "a b a". The two keys typed there give each command an earlier
        // change, which its own undo must leave alone.
        setText(QStringLiteral("a b a"), 5);
        press(Qt::Key_X);
        press(Qt::Key_Y);
        const QString typed = QStringLiteral("a b axy");
        QCOMPARE(memo->documentText(), typed);

        if (command == u"replace all") {
            window->menuItem(QStringLiteral("N22"))->trigger();
            auto *replace = window->findChild<QDialog *>(QStringLiteral("ReplaceDialog1"));
            replace->findChild<QLineEdit *>(QStringLiteral("FindEdit"))->setText(QStringLiteral("a"));
            // Both letters "a" are replaced by something longer, giving "ЯЯ b ЯЯxy"; the two
            // replacements must count as one change.
            replace->findChild<QLineEdit *>(QStringLiteral("ReplaceEdit"))->setText(QStringLiteral("ЯЯ"));
            QTest::mouseClick(replace->findChild<QPushButton *>(QStringLiteral("ReplaceAllButton")), Qt::LeftButton);
            replace->hide();
            // The dialog had taken the activation; the window needs it back, or the undo keys
            // would not reach the editor.
            QApplication::setActiveWindow(window);
        } else if (command == u"insert file") {
            // The scripted answer has to be queued before the click, because the file question is
            // asked while the click is handled.
            fixture->seams().files.answers.push_back(inserted);
            window->button(Command::InsertFile)->click();
        } else if (command == u"paste") {
            // The clipboard text has a lone LF while the editor's texts use CR LF; whatever paste
            // does about it must still be one undo step.
            QApplication::clipboard()->setText(QStringLiteral("one\ntwo"));
            press(Qt::Key_V, Qt::ControlModifier);
        } else if (command == u"tag") {
            window->PopupMenu1->actions().constFirst()->trigger();
        } else {
            fixture->openThroughDialog(page);
        }
        const QString after = memo->documentText();
        // If the command did nothing, the undo checks that follow would pass without proving
        // anything.
        QVERIFY(after != typed);
        memo->setFocus();

        press(Qt::Key_Z, Qt::ControlModifier);
        if (command == u"load") {
            // A load starts the history anew: nothing to take back.
            QCOMPARE(memo->documentText(), after);
            QVERIFY(!memo->document().canUndo());
            return;
        }
        QCOMPARE(memo->documentText(), typed);
        press(Qt::Key_Z, Qt::ControlModifier);
        // With one level the second Ctrl+Z undoes the undo, so the command's result returns. With
        // many it goes a step further back and removes "xy", both letters at once.
        QCOMPARE(memo->documentText(), manyLevels ? QStringLiteral("a b a") : after);
        if (manyLevels) {
            QVERIFY(!memo->document().modifiedMark()); // back to the text as it was last saved
            press(Qt::Key_Y, Qt::ControlModifier);
            // The first Ctrl+Y brings the typing back, the second the command.
            press(Qt::Key_Y, Qt::ControlModifier);
            QCOMPARE(memo->documentText(), after);
            QVERIFY(memo->document().modifiedMark());
        }
    }

    void multiLevelUndoIsKeptAndOffByDefault()
    {
        QVERIFY(!item("MultiLevelUndoItem")->isChecked());
        QVERIFY(!item("RedoItem")->isEnabled());
        item("MultiLevelUndoItem")->trigger();
        start();
        QVERIFY(item("MultiLevelUndoItem")->isChecked());
        QVERIFY(memo->document().multiLevelUndo());
    }

    void misspeltWordsOutsideMarkupAreUnderlinedAndOfferSuggestions()
    {
        auto *spelling = window->findChild<Spelling *>();
        SpellingMarks &marks = spelling->marks();
        // Uses the dictionary among the test data, so the outcome does not depend on what the
        // system has installed.
        marks.useDictionaries(QStringLiteral(TEST_DATA_DIR "/spelling"), {QStringLiteral("ru_RU")});
        // Loading and, further down, checking are asked for directly, so the test need not wait
        // for either to happen by itself.
        QCOMPARE(marks.loadNow(), QStringList{QStringLiteral("ru_RU")});
        // The misspelt word stands in an attribute, in the text, in a comment and in a script;
        // only the one in the text may be underlined.
        const QString text = QStringLiteral("<p title=\"ощибка\">привет ощибка</p>\r\n<!-- ощибка -->"
                                            "<script>ощибка</script>\r\nмир");
        setText(text);
        marks.setOn(true);
        marks.checkShownPartNow();
        // Scintilla counts positions in bytes of UTF-8, so the offsets are taken from the encoded
        // text; QString indexes would be too small after the first Cyrillic letter.
        const QByteArray utf8 = text.toUtf8();
        // Only the occurrence in the text is directly followed by "</p>", so the search cannot
        // stop at the one in the title.
        const qint64 word = utf8.indexOf("ощибка</p>");
        QList<qint64> underlined;
        for (qint64 i = 0; i < utf8.size(); ++i)
            if (memo->SendScintilla(B::SCI_INDICATORVALUEAT, static_cast<unsigned long>(SpellingMarks::Indicator), static_cast<long>(i)))
                underlined << i;
        // Six Cyrillic letters of two bytes each: exactly 12 underlined positions, beginning at
        // the word.
        QCOMPARE(underlined.size(), qint64(QByteArray("ощибка").size()));
        QCOMPARE(underlined.constFirst(), word);

        // A right click on the word offers the suggestions; one replaces it as one change.
        const auto pointOf = [this](qint64 position) {
            // Two pixels right and down from the corner puts the point inside the character rather
            // than on its edge.
            return QPoint(int(memo->SendScintilla(B::SCI_POINTXFROMPOSITION, 0UL, static_cast<long>(position))) + 2,
                          int(memo->SendScintilla(B::SCI_POINTYFROMPOSITION, 0UL, static_cast<long>(position))) + 2);
        };
        const auto rightClick = [this](QPoint at) {
            QContextMenuEvent event(QContextMenuEvent::Mouse, at, memo->viewport()->mapToGlobal(at));
            QApplication::sendEvent(memo->viewport(), &event);
        };
        // Two bytes on is the word's second letter.
        rightClick(pointOf(word + 2));
        QMenu *menu = spelling->suggestionMenu();
        // Waits, since the menu need not be open by the time sendEvent() returns.
        QTRY_VERIFY(menu->isVisible());
        QVERIFY(!window->PopupMenu1->isVisible());
        QCOMPARE(menu->actions().constFirst()->text(), QStringLiteral("ошибка"));
        QCOMPARE(menu->actions().constLast()->text(), QStringLiteral("Добавить в словарь"));
        menu->actions().constFirst()->trigger();
        // Triggering an action from code does not close the menu as a click would.
        menu->hide();
        QVERIFY(memo->documentText().contains(QStringLiteral("привет ошибка</p>")));
        // A single undo has to restore the whole word; a removal and an insertion kept as two
        // steps would leave the text half changed.
        memo->undoLast();
        QCOMPARE(memo->documentText(), text);

        // Elsewhere the tag menu stays the right click's menu.
        rightClick(pointOf(utf8.indexOf("привет") + 2));
        QTRY_VERIFY(window->PopupMenu1->isVisible());
        QVERIFY(!menu->isVisible());
        window->PopupMenu1->hide();

        // Switched off, the marks go; the choice is kept.
        item("SpellingItem")->trigger();
        QCOMPARE(memo->SendScintilla(B::SCI_INDICATORVALUEAT, static_cast<unsigned long>(SpellingMarks::Indicator), static_cast<long>(word)), 0L);
        start();
        QVERIFY(!item("SpellingItem")->isChecked());
    }

    void installedDictionariesLoad()
    {
        // Depends on a system package, so the test is skipped rather than failed where the package
        // is absent.
        if (!QFile::exists(SpellDictionaries::systemFolder() + QStringLiteral("/ru_RU.aff")))
            QSKIP("The Russian dictionary (hunspell-ru) is not installed");
        SpellDictionaries dictionaries;
        const QStringList loaded = dictionaries.load(SpellDictionaries::systemFolder());
        QVERIFY(loaded.contains(QStringLiteral("ru_RU")));
        QVERIFY(dictionaries.isKnown(QStringLiteral("привет")));
        // A capital first letter, as at the start of a sentence, must not make a word unknown.
        QVERIFY(dictionaries.isKnown(QStringLiteral("Строка")));
        QVERIFY(!dictionaries.isKnown(QStringLiteral("ощибка")));
        QVERIFY(dictionaries.suggestions(QStringLiteral("ощибка")).contains(QStringLiteral("ошибка")));
        // The English dictionary is optional, so it is tried only if it was among those loaded.
        if (loaded.contains(QStringLiteral("en_US")))
            QVERIFY(dictionaries.isKnown(QStringLiteral("hello")));
    }
};

QTEST_MAIN(ComfortsTest)
#include "test_comforts.moc"
