// The help with tags, driven by keys typed into the main window's editor:
// closing tags, the pair marked and jumped to, the partner renamed, the
// completion list, and the three switches of "Сервис".
#include "editor/memo.h"
#include "editor/tag_help.h"
#include "shell/ini_file.h"
#include "shell/main_window.h"
#include "support/main_window_fixture.h"
#include "support/test_files.h"
#include <QApplication>
#include <QListWidget>
#include <QtTest>

namespace {
using B = QsciScintillaBase;
using Range = std::pair<qint64, qint64>;
} // namespace

// Each test gets a fresh window from init() and compares the document with its caret drawn in as
// '|'. Tests either type into the empty editor or call prepare() first; the keys then go to the
// window, so the editor must hold the focus.
class TagHelpTest : public QObject {
    Q_OBJECT
    std::unique_ptr<MainWindowFixture> fixture;
    // Points at the window the fixture started last, so it must be taken again after every
    // start(). It is not valid between cleanup() and the next init().
    TForm1 *form = nullptr;

    // A misspelt object name ends the whole run with its name in the message, so callers can use
    // the result without a null check.
    QAction *item(const char *name) const
    {
        QAction *action = form->findChild<QAction *>(QString::fromLatin1(name));
        if (!action) qFatal("no item %s", name);
        return action;
    }
    // Keys reach the window as the user's do: the window's shortcuts get their chance first.
    void key(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        QTest::keyClick(form->windowHandle(), Qt::Key(key), modifiers);
    }
    // Sends one key click per char, so it suits plain ASCII text; anything else has to come in
    // through prepare() or a file.
    void type(const char *text)
    {
        for (const char *c = text; *c; ++c)
            QTest::keyClick(form->windowHandle(), *c);
    }
    // The document with its caret shown as '|'.
    QString shown() const
    {
        // The caret position serves directly as a QString index, which holds as long as each
        // character takes one UTF-16 unit, as in these texts.
        QString text = form->Memo1->documentText();
        return text.insert(form->Memo1->selStart(), u'|');
    }
    // Puts a text whose '|' marks the caret into the editor, as a command does.
    void prepare(QString marked)
    {
        // The text must contain a '|'. Only the first one is taken out as the caret mark, and its
        // index is then the caret's place in the remaining text.
        const qsizetype caret = marked.indexOf(u'|');
        marked.remove(caret, 1);
        form->Memo1->document().replaceAll(marked);
        form->Memo1->setSelStart(caret);
    }
    qint64 bytePosition(qint64 index) const
    {
        return form->Memo1->SendScintilla(B::SCI_POSITIONRELATIVE, 0UL, static_cast<long>(index));
    }
    // The marked stretches, in characters.
    QList<Range> marks() const
    {
        Memo *memo = form->Memo1;
        for (int paint = 0; paint < 2; ++paint) { // a first paint after a new text may be given up and asked again
            memo->viewport()->repaint();
            QCoreApplication::processEvents();
        }
        QList<Range> found;
        const long length = memo->SendScintilla(B::SCI_GETLENGTH);
        const auto indicator = static_cast<unsigned long>(TagHelp::PairIndicator);
        // Walks the document run by run: from any position Scintilla gives the end of the stretch
        // with the same indicator value, marked or not. Marked and unmarked stretches therefore
        // come in turn, and only the marked ones are kept.
        for (long at = 0; at < length;) {
            const long end = memo->SendScintilla(B::SCI_INDICATOREND, indicator, at);
            // Scintilla's positions are bytes. Counting the characters from 0 up to each edge
            // turns them into the character offsets that the tests expect, which differ once a
            // letter takes more than one byte.
            if (memo->SendScintilla(B::SCI_INDICATORVALUEAT, indicator, at))
                found.append({memo->SendScintilla(B::SCI_COUNTCHARACTERS, 0UL, at),
                              memo->SendScintilla(B::SCI_COUNTCHARACTERS, 0UL, end)});
            // An end that does not move forward would leave the loop at the same place forever.
            if (end <= at) break;
            at = end;
        }
        return found;
    }
    QListWidget *completionList() const
    {
        // The completion list is looked for among the top-level windows, and only a visible one
        // counts, so a hidden list gives null and listed() then returns no entries.
        for (QWidget *widget : QApplication::topLevelWidgets())
            if (auto *list = qobject_cast<QListWidget *>(widget); list && list->isVisible())
                return list;
        return nullptr;
    }
    QStringList listed() const
    {
        QStringList entries;
        if (QListWidget *list = completionList())
            for (int i = 0; i < list->count(); ++i) entries << list->item(i)->text();
        return entries;
    }

private slots:
    void init()
    {
        fixture = std::make_unique<MainWindowFixture>();
        form = &fixture->start();
    }
    void cleanup() { fixture.reset(); }

    void typingClosesTags_data()
    {
        QTest::addColumn<QByteArray>("keys");
        QTest::addColumn<QString>("result");
        QTest::newRow("start tag") << QByteArray("<div>") << QStringLiteral("<div>|</div>");
        QTest::newRow("attributes and case") << QByteArray("<DiV class=\"a\">") << QStringLiteral("<DiV class=\"a\">|</DiV>");
        QTest::newRow("void element") << QByteArray("<br>") << QStringLiteral("<br>|");
        QTest::newRow("void element with attributes") << QByteArray("<img src=\"a.png\">") << QStringLiteral("<img src=\"a.png\">|");
        QTest::newRow("self-closed") << QByteArray("<span/>") << QStringLiteral("<span/>|");
        QTest::newRow("in a comment") << QByteArray("<!-- <b>") << QStringLiteral("<!-- <b>|");
        // Only the script element itself gets an end tag. The <b> typed afterwards is script text,
        // so nothing is added for it.
        QTest::newRow("in script text") << QByteArray("<script>x = '<b>") << QStringLiteral("<script>x = '<b>|</script>");
        QTest::newRow("nested same name") << QByteArray("<div><div>") << QStringLiteral("<div><div>|</div></div>");
        // The </li> added for the first item now follows the second <li> and serves it, so no
        // other is added. The nested div above differs: there the inner element needs an end tag
        // of its own.
        QTest::newRow("second li in a list") << QByteArray("<ul><li>a<li>") << QStringLiteral("<ul><li>a<li>|</li></ul>");
    }
    void typingClosesTags()
    {
        QFETCH(QByteArray, keys);
        QFETCH(QString, result);
        type(keys.constData());
        QCOMPARE(shown(), result);
    }

    void slashCompletesTheInnermostOpenElement_data()
    {
        QTest::addColumn<QString>("before");
        QTest::addColumn<QString>("after");
        QTest::newRow("open child") << QStringLiteral("<div><span>x|") << QStringLiteral("<div><span>x</span>|");
        // The closed span is passed over, and the name is written as in the start tag, in capitals
        // here.
        QTest::newRow("after a closed child") << QStringLiteral("<DIV><span>x</span>|") << QStringLiteral("<DIV><span>x</span></DIV>|");
        QTest::newRow("li left open") << QStringLiteral("<ul>\r\n<li>a\r\n<li>b|") << QStringLiteral("<ul>\r\n<li>a\r\n<li>b</li>|");
        QTest::newRow("in script text") << QStringLiteral("<script>if (a |") << QStringLiteral("<script>if (a </script>|");
        QTest::newRow("nothing open") << QStringLiteral("<b>x</b>|") << QStringLiteral("<b>x</b></|");
    }
    void slashCompletesTheInnermostOpenElement()
    {
        QFETCH(QString, before);
        QFETCH(QString, after);
        prepare(before);
        type("</");
        QCOMPARE(shown(), after);
        // Typing "</" must leave no completion list behind, also in the row where nothing is open
        // and the text stays as typed.
        QVERIFY(!form->Memo1->isListActive());
    }

    // What the help adds goes with the keys typed: one Undo takes both.
    void closingTagIsUndoneWithTheTyping()
    {
        prepare(QStringLiteral("text |"));
        type("<b>bold");
        QCOMPARE(shown(), QStringLiteral("text <b>bold|</b>"));
        key(Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(shown(), QStringLiteral("text |"));
        // A second Undo brings the undone change back, so Ctrl+Z switches between the two states.
        // The rename test relies on this too.
        key(Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(form->Memo1->documentText(), QStringLiteral("text <b>bold</b>"));
    }

    void renamingATagRenamesItsPartner_data()
    {
        QTest::addColumn<QString>("before");
        QTest::addColumn<int>("backspaces");
        QTest::addColumn<QByteArray>("keys");
        QTest::addColumn<QString>("after");
        QTest::addColumn<QString>("undone");
        // Three Backspaces empty the outer name and "section" fills it. The partner is the last
        // </div>, found by nesting, so the inner pair keeps its name.
        QTest::newRow("start tag") << QStringLiteral("<p><div| class=\"x\">a<div>b</div></div></p>") << 3
                                   << QByteArray("section")
                                   << QStringLiteral("<p><section| class=\"x\">a<div>b</div></section></p>")
                                   << QStringLiteral("<p><div class=\"x\">a<div>b</div></div></p>");
        QTest::newRow("end tag") << QStringLiteral("<ul>\r\n<li>x</li>\r\n</ul|>") << 2 << QByteArray("ol")
                                 << QStringLiteral("<ol>\r\n<li>x</li>\r\n</ol|>")
                                 << QStringLiteral("<ul>\r\n<li>x</li>\r\n</ul>");
        // After the Backspace neither tag has a name left, so the pair can't be found by name at
        // that moment. The letters typed next must still reach both tags.
        QTest::newRow("name emptied on the way") << QStringLiteral("<b|>x</b>") << 1 << QByteArray("em")
                                                 << QStringLiteral("<em|>x</em>") << QStringLiteral("<b>x</b>");
        // Plain typing: the letters typed after Backspace are a change of their own.
        QTest::newRow("tag without partner") << QStringLiteral("<div|>x") << 1 << QByteArray("p")
                                             << QStringLiteral("<dip|>x") << QStringLiteral("<di>x");
    }
    void renamingATagRenamesItsPartner()
    {
        QFETCH(QString, before);
        QFETCH(int, backspaces);
        QFETCH(QByteArray, keys);
        QFETCH(QString, after);
        QFETCH(QString, undone);
        prepare(before);
        for (int i = 0; i < backspaces; ++i)
            key(Qt::Key_Backspace);
        type(keys.constData());
        QCOMPARE(shown(), after);
        // The whole rename is one change.
        key(Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(form->Memo1->documentText(), undone);
        key(Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(form->Memo1->documentText(), QString(after).remove(u'|'));
    }

    void typingOverASelectedNameRenamesThePartner()
    {
        prepare(QStringLiteral("<ul>\r\n<li>x</li>\r\n</ul>|"));
        // Offset 20 is 4 for <ul>, 2 for the line end, 10 for the item, 2 for the next line end
        // and 2 for "</". The first letter typed replaces the selected name, the second extends
        // it, and the start tag follows both.
        form->Memo1->setSelStart(20);
        form->Memo1->setSelLength(2); // the end tag's "ul"
        type("ol");
        QCOMPARE(shown(), QStringLiteral("<ol>\r\n<li>x</li>\r\n</ol|>"));
        key(Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(form->Memo1->documentText(), QStringLiteral("<ul>\r\n<li>x</li>\r\n</ul>"));
    }

    // Text typed elsewhere moves the tags; the next rename finds them where they are now.
    void renameAfterTypingElsewhere()
    {
        prepare(QStringLiteral("<b|>x</b>"));
        type("i");
        QCOMPARE(shown(), QStringLiteral("<bi|>x</bi>"));
        key(Qt::Key_Home);
        type("zz ");
        // Home and "zz " leave the caret at 3. Three steps right pass "<bi" and stop at 6, the end
        // of the moved name, where "g" must rename both tags.
        key(Qt::Key_Right);
        key(Qt::Key_Right);
        key(Qt::Key_Right);
        type("g");
        QCOMPARE(shown(), QStringLiteral("zz <big|>x</big>"));
    }

    void completionListOffersAndFilters()
    {
        type("<");
        QVERIFY(form->Memo1->isListActive());
        QVERIFY(listed().contains(QStringLiteral("div")) && listed().contains(QStringLiteral("table")));
        type("di");
        QCOMPARE(listed(), (QStringList{"dialog", "div"}));
        // The filter also widens again: with "d" left, "dl" is back, which "di" had shut out.
        key(Qt::Key_Backspace);
        QVERIFY(listed().contains(QStringLiteral("dl")));
        type("x");
        QVERIFY(!form->Memo1->isListActive()); // nothing starts so
        QCOMPARE(shown(), QStringLiteral("<dx|"));
    }

    void completionIsAcceptedWithEnterOrTab()
    {
        type("<di");
        // The list "dialog", "div" opens with its first entry current, so one step down reaches
        // "div".
        key(Qt::Key_Down);
        key(Qt::Key_Return);
        QCOMPARE(shown(), QStringLiteral("<div|"));
        type(" cl");
        QVERIFY(form->Memo1->isListActive());
        key(Qt::Key_Tab);
        // Accepting an attribute also adds ="" and puts the caret between the quotes, ready for
        // the value.
        QCOMPARE(shown(), QStringLiteral("<div class=\"|\""));
        // Tab is used up by the list; it must not move the focus out of the editor as it otherwise
        // could.
        QCOMPARE(QApplication::focusWidget(), form->Memo1);
        type("x");
        // Steps over the closing quote, so that ">" ends the tag. Moving the caret also ends the
        // run of typing, which is why the Undo below stops at this point.
        key(Qt::Key_Right);
        type(">Tom &am");
        // Entities are listed with the character they stand for, but only the name and a semicolon
        // are inserted. Four steps down from the first entry reach the fifth, "amp &".
        QCOMPARE(listed(), (QStringList{"Amacr \u0100", "amacr \u0101", "amalg \u2A3F", "AMP &", "amp &"}));
        key(Qt::Key_Down);
        key(Qt::Key_Down);
        key(Qt::Key_Down);
        key(Qt::Key_Down);
        key(Qt::Key_Return);
        QCOMPARE(shown(), QStringLiteral("<div class=\"x\">Tom &amp;|</div>"));
        // The accepted entries are part of the typing since the caret last moved: one Undo takes it all.
        key(Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(shown(), QStringLiteral("<div class=\"x\"|"));
    }

    // Esc closes the list alone: the window's Exit is not run, nothing is inserted.
    void escapeClosesTheListOnly()
    {
        type("<ta");
        QVERIFY(form->Memo1->isListActive());
        key(Qt::Key_Escape);
        QVERIFY(!form->Memo1->isListActive());
        QVERIFY(form->isVisible());
        QCOMPARE(shown(), QStringLiteral("<ta|"));
        // After Esc the list stays closed while the same name is typed on, even though "table"
        // would fit "<tab".
        type("b");
        QVERIFY(!form->Memo1->isListActive());
        QCOMPARE(shown(), QStringLiteral("<tab|"));
        // With no list open, Esc is Exit again.
        key(Qt::Key_Escape);
        QVERIFY(!form->isVisible());
    }

    void pairIsMarked_data()
    {
        QTest::addColumn<QString>("marked");
        QTest::addColumn<QList<Range>>("expected");
        // Ranges run from the first character to just past the last: <p> takes 0 to 3, the start
        // tag with its attribute 15 characters up to 18, and "a" one more, so the end tag covers
        // 19 to 25.
        QTest::newRow("caret in the start tag") << QStringLiteral("<p><d|iv class=\"x\">a</div></p>")
                                                << QList<Range>{{3, 18}, {19, 25}};
        QTest::newRow("caret after the end tag") << QStringLiteral("<p>x</p>|") << QList<Range>{{0, 3}, {4, 8}};
        QTest::newRow("nested same name") << QStringLiteral("<div>\r\n<div>x</div>\r\n</div|>")
                                          << QList<Range>{{0, 5}, {21, 27}};
        QTest::newRow("list with open items") << QStringLiteral("<ul><li>a<li>b<li>c</u|l>")
                                              << QList<Range>{{0, 4}, {19, 24}};
        // The two paragraphs left open before the div must not be taken for its partner; the pair
        // starts at 8, after "<p>a<p>b".
        QTest::newRow("after open items") << QStringLiteral("<p>a<p>b<div>c</d|iv>") << QList<Range>{{8, 13}, {14, 20}};
        // The first item is ended by the next <li>, not by an end tag, so there is no pair to
        // mark.
        QTest::newRow("item ended by the next") << QStringLiteral("<ul><l|i>a<li>b</ul>") << QList<Range>{};
        QTest::newRow("unmatched") << QStringLiteral("<div|>text") << QList<Range>{};
        QTest::newRow("in a comment") << QStringLiteral("<!-- <b|>x</b> -->") << QList<Range>{};
        QTest::newRow("in plain text") << QStringLiteral("<b>x</b> te|xt") << QList<Range>{};
    }
    void pairIsMarked()
    {
        QFETCH(QString, marked);
        QFETCH(QList<Range>, expected);
        prepare(marked);
        QCOMPARE(marks(), expected);
    }

    void markFollowsTheCaretAndJumpGoesToThePartner()
    {
        prepare(QStringLiteral("<table>\r\n<tr><td>a<td>b\r\n</table>\r\n|"));
        QCOMPARE(marks(), QList<Range>{});
        // From the empty last line the caret moves to 25, directly before </table>. Touching the
        // tag is enough to mark the pair.
        key(Qt::Key_Up);
        QCOMPARE(marks(), (QList<Range>{{0, 7}, {25, 33}}));
        key(Qt::Key_J, Qt::ControlModifier);
        // The jump lands at the start of the partner's name: 1 is just past "<", and 27 is 25 plus
        // the two characters of "</".
        QCOMPARE(form->Memo1->selStart(), qint64(1));
        key(Qt::Key_J, Qt::ControlModifier);
        QCOMPARE(form->Memo1->selStart(), qint64(27));
        prepare(QStringLiteral("<table>\r\n<tr><td|>a<td>b\r\n</table>"));
        key(Qt::Key_J, Qt::ControlModifier); // a cell whose end tag is left out: nowhere to go
        QCOMPARE(form->Memo1->selStart(), qint64(16));
        QCOMPARE(form->Memo1->documentText(), QStringLiteral("<table>\r\n<tr><td>a<td>b\r\n</table>"));
    }

    // A windows-1251 page with CR LF: positions count characters of the text as shown.
    void helpsWorkOnAWindows1251Page()
    {
        writeFile(fixture->path(QStringLiteral("page.html")),
                  "<p>\xcf\xf0\xe8\xe2\xe5\xf2</p>\r\n<div title=\"\xf8\xf3\xec\"");
        fixture->openThroughDialog(fixture->path(QStringLiteral("page.html")));
        form->Memo1->setFocus();
        QTest::keyClick(form->windowHandle(), Qt::Key_End, Qt::ControlModifier);
        type(">");
        QCOMPARE(shown(), QStringLiteral("<p>Привет</p>\r\n<div title=\"шум\">|</div>"));
        QCOMPARE(marks(), (QList<Range>{{15, 32}, {32, 38}}));
        // Offset 11 lies inside </p>, at 9 to 13, only if each of the six Cyrillic letters counts
        // as one character. At two bytes a letter, it would fall within the word.
        form->Memo1->setSelStart(11);
        QCOMPARE(marks(), (QList<Range>{{0, 3}, {9, 13}}));
    }

    void switchesTurnTheHelpsOffAndAreKept()
    {
        for (const char *name : {"CloseTagsItem", "MarkPairTagItem", "TagHintsItem"}) {
            QVERIFY(item(name)->isChecked());
            item(name)->trigger();
        }
        const IniFile ini(fixture->path(QStringLiteral("TAGLW.ini")));
        // The fallback text tells a key that was never written from one saved as 0. The file is
        // read while the window is still open, so the switches must be saved as soon as they are
        // used.
        for (const char16_t *key : {u"CloseTags", u"MarkPairTag", u"TagHints"})
            QCOMPARE(ini.value(u"VIEW", key).value_or(QStringLiteral("<absent>")), QStringLiteral("0"));

        form = &fixture->start();
        for (const char *name : {"CloseTagsItem", "MarkPairTagItem", "TagHintsItem"})
            QVERIFY(!item(name)->isChecked());
        // Typing is plain typing.
        type("<div>&");
        QVERIFY(!form->Memo1->isListActive());
        type("x</");
        QCOMPARE(shown(), QStringLiteral("<div>&x</|"));
        prepare(QStringLiteral("<b|>x</b>"));
        QCOMPARE(marks(), QList<Range>{});
        // With the tag hints, closing and marking all switched off, a letter typed in the name
        // changes this tag alone.
        type("i");
        QCOMPARE(shown(), QStringLiteral("<bi|>x</b>"));
        key(Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(shown(), QStringLiteral("<b|>x</b>"));

        // Switching the marks on again must show the pair at the caret's present place, without
        // any caret movement.
        item("MarkPairTagItem")->trigger();
        QCOMPARE(marks(), (QList<Range>{{0, 3}, {4, 8}}));
    }
};

QTEST_MAIN(TagHelpTest)
#include "test_tag_help.moc"
