/*
 * Checks how the memo colours HTML and the CSS inside it, in a window that is really shown,
 * because styling there follows painting and idle time. A test puts a page into the memo, has
 * either the whole text or the shown part styled, and then reads style bytes, style attributes and
 * indicators back from Scintilla. HTML roles come from style numbers and CSS colours from
 * indicators, so the two need different checks. The palette and the CSS scanner are also tested
 * alone, without the editor's text. Qt Test runs init and cleanup around each test and data row,
 * so memo settings do not carry over, while the temporary directory is shared by the whole run.
 */
#include "editor/embedded_css.h"
#include "editor/highlight_palette.h"
#include "editor/html_styles.h"
#include "editor/memo.h"
#include "text/text_list_file.h"
#include <Qsci/qscilexerhtml.h>
#include <QApplication>
#include <QTemporaryDir>
#include <QVBoxLayout>
#include <QtTest>

namespace {
using B = QsciScintillaBase;

// Scintilla packs a colour with red in the low byte, then green, then blue: 0x1E140A comes back as
// QColor(10, 20, 30).
QColor styleFore(const Memo &memo, int style)
{
    const long v = memo.SendScintilla(B::SCI_STYLEGETFORE, static_cast<unsigned long>(style));
    return QColor(int(v & 0xFF), int((v >> 8) & 0xFF), int((v >> 16) & 0xFF));
}

// Unpacks in the same byte order as styleFore: the light yellow of init, (255, 255, 238), arrives
// as 0xEEFFFF.
QColor styleBack(const Memo &memo, int style)
{
    const long v = memo.SendScintilla(B::SCI_STYLEGETBACK, static_cast<unsigned long>(style));
    return QColor(int(v & 0xFF), int((v >> 8) & 0xFF), int((v >> 16) & 0xFF));
}

QString styleFont(const Memo &memo, int style)
{
    // Scintilla writes the font name into the caller's buffer, ending it with a NUL; the buffer
    // must be large enough for it, as no size is passed.
    char name[256] = {};
    memo.SendScintilla(B::SCI_STYLEGETFONT, static_cast<unsigned long>(style), static_cast<void *>(name));
    return QString::fromLatin1(name);
}

// This message gives the size in whole points, so it can be compared with the point size handed to
// setEditorFont.
int styleSize(const Memo &memo, int style)
{
    return int(memo.SendScintilla(B::SCI_STYLEGETSIZE, static_cast<unsigned long>(style)));
}

// Gives the style of the first byte of the first occurrence of piece. The text has to match the
// memo's text from its start up to that piece, and the piece must be there: indexOf gives -1
// otherwise, which is no valid position.
int styleAt(const Memo &memo, const QString &text, const QString &piece)
{
    // Scintilla counts positions in UTF-8 bytes, so the search runs on bytes too. A Cyrillic
    // letter takes two of them, and an index into the QString would be too small after the first
    // such letter.
    const qsizetype at = text.toUtf8().indexOf(piece.toUtf8());
    return int(memo.SendScintilla(B::SCI_GETSTYLEAT, static_cast<unsigned long>(at)));
}

// Each piece the tests look up first occurs in the place whose role they expect: "BODY" in the
// opening tag, "42" in the script. The CR LF line ends matter as well, since loading turns other
// line ends into CR LF and the text is later compared with this one.
const QString Page = QStringLiteral("<HTML><BODY BGCOLOR=\"#FFFFEE\">\r\n"
                                    "<!-- note -->\r\n"
                                    "Текст &amp; <B>жирный</B>\r\n"
                                    "<SCRIPT>var n = 42; // done\r\n"
                                    "</SCRIPT></BODY></HTML>\r\n");
} // namespace

class HighlightingTest : public QObject {
    Q_OBJECT
    QTemporaryDir dir;
    // Owned by the test from init to cleanup. The memo is its child and is deleted with it, so
    // neither pointer may be used outside a running test.
    QWidget *window = nullptr;
    Memo *memo = nullptr;

    // Writes the bytes as given, so the test decides the encoding and line ends, and returns the
    // full path for a load. Using a name again replaces the earlier file.
    QString write(const char *name, const QByteArray &bytes)
    {
        const QString path = dir.filePath(name);
        TextListFile::writeBytes(path, bytes);
        return path;
    }
    // What the editor shows now is styled, as a paint would have it.
    void styleWhatIsShown()
    {
        // repaint() paints at once instead of waiting for the event loop; handling events
        // afterwards runs what the paint left queued.
        memo->repaint();
        QCoreApplication::processEvents();
    }
    // An end of -1 means the end of the document. Unlike styleWhatIsShown, this does not depend on
    // the window's size or scroll position.
    void styleEverything() { memo->SendScintilla(B::SCI_COLOURISE, 0UL, -1L); }

private slots:
    void init()
    {
        window = new QWidget;
        auto *layout = new QVBoxLayout(window);
        memo = new Memo(window);
        layout->addWidget(memo);
        // The size limits how many lines are in view, and the tests of partial styling rely on
        // that being a small part of a long page.
        window->resize(600, 400);
        window->show();
        // Styling of the shown part needs real paints, and a window that is not exposed gets none.
        // If this fails, Qt Test does not run the test function.
        QVERIFY(QTest::qWaitForWindowExposed(window));
        memo->setEditorFont(QFont(QStringLiteral("DejaVu Sans Mono"), 11));
        // Not black, so a style left at Scintilla's default foreground cannot pass for one that
        // was given the editor's colour.
        memo->setFontColour(QColor(10, 20, 30));
        memo->setBackgroundColour(QColor(255, 255, 238));
    }
    void cleanup() { delete window; }

    // The rows come close to the switch from light to dark on both sides. By the WCAG formula grey
    // 128 gives black about 5.3:1 but white only 3.9:1, so it needs dark colours; grey 96 gives
    // white about 6.3:1 and black 3.3:1, so it needs light ones.
    void palettesStayReadableOnEveryBackground_data()
    {
        QTest::addColumn<QColor>("background");
        QTest::addColumn<bool>("dark");
        QTest::newRow("white") << QColor(Qt::white) << false;
        QTest::newRow("light yellow") << QColor(255, 255, 238) << false;
        QTest::newRow("silver") << QColor(192, 192, 192) << false;
        QTest::newRow("mid grey") << QColor(128, 128, 128) << false;
        QTest::newRow("yellow") << QColor(Qt::yellow) << false;
        QTest::newRow("dark grey") << QColor(96, 96, 96) << true;
        QTest::newRow("navy") << QColor(0, 0, 128) << true;
        QTest::newRow("dark green") << QColor(0, 64, 0) << true;
        QTest::newRow("black") << QColor(Qt::black) << true;
    }
    void palettesStayReadableOnEveryBackground()
    {
        QFETCH(QColor, background);
        QFETCH(bool, dark);
        const HighlightPalette p = HighlightPalette::forBackground(background);
        QCOMPARE(p.darkBackground, dark);
        for (const QColor &c : {p.tag, p.attribute, p.string, p.number, p.comment, p.entity, p.keyword})
            QVERIFY2(ColourContrast::ratio(c, background) >= 4.5, qPrintable(c.name()));
        // Line numbers are drawn on a background of their own, so their contrast is measured
        // against that one and not against the page's.
        QVERIFY(ColourContrast::ratio(p.lineNumbers, p.lineNumbersBackground) >= 4.5);
        // The roles stay apart from one another.
        QVERIFY(p.tag != p.attribute && p.attribute != p.string && p.string != p.comment && p.comment != p.entity);
    }

    void htmlPiecesGetTheirRoles()
    {
        // Highlighting is on before the text arrives, and the whole page is then styled in one go,
        // so the roles below do not depend on what the window shows.
        memo->setHtmlHighlighting(true);
        memo->document().replaceAll(Page);
        styleEverything();
        const QString text = memo->documentText();
        QCOMPARE(HtmlStyles::roleOf(styleAt(*memo, text, "BODY")), HighlightRole::Tag);
        QCOMPARE(HtmlStyles::roleOf(styleAt(*memo, text, "BGCOLOR")), HighlightRole::Attribute);
        QCOMPARE(HtmlStyles::roleOf(styleAt(*memo, text, "\"#FFFFEE\"")), HighlightRole::String);
        QCOMPARE(HtmlStyles::roleOf(styleAt(*memo, text, "note")), HighlightRole::Comment);
        QCOMPARE(HtmlStyles::roleOf(styleAt(*memo, text, "&amp;")), HighlightRole::Entity);
        QCOMPARE(HtmlStyles::roleOf(styleAt(*memo, text, "Текст")), HighlightRole::Text);
        // From here on the pieces lie inside the script. The lexer gives them JavaScript style
        // numbers, which roleOf must map to the same roles as the HTML ones: "// done" and "note"
        // differ in style but are both comments.
        QCOMPARE(HtmlStyles::roleOf(styleAt(*memo, text, "var")), HighlightRole::Keyword);
        QCOMPARE(HtmlStyles::roleOf(styleAt(*memo, text, "42")), HighlightRole::Number);
        QCOMPARE(HtmlStyles::roleOf(styleAt(*memo, text, "// done")), HighlightRole::Comment);

        // Worked out again from the background set in init. Tags and entities must carry this
        // palette's colours, while plain text keeps the memo's own font colour.
        const HighlightPalette palette = HighlightPalette::forBackground(QColor(255, 255, 238));
        QCOMPARE(styleFore(*memo, styleAt(*memo, text, "BODY")), palette.tag);
        QCOMPARE(styleFore(*memo, styleAt(*memo, text, "&amp;")), palette.entity);
        QCOMPARE(styleFore(*memo, styleAt(*memo, text, "Текст")), QColor(10, 20, 30));
    }

    // The font and the background are the editor's own on every style, the
    // plain text colour on text; switching off leaves one look for all.
    void fontAndColoursReachEveryStyle()
    {
        memo->setHtmlHighlighting(true);
        const QsciLexerHTML lexer;
        for (int style = 0; style < 128; ++style) {
            // The description is empty for numbers the lexer does not use, among them 32 to 39,
            // which Scintilla keeps for styles of its own such as the default and the line
            // numbers.
            if (lexer.description(style).isEmpty()) continue;
            QCOMPARE(styleFont(*memo, style), QStringLiteral("DejaVu Sans Mono"));
            QCOMPARE(styleSize(*memo, style), 11);
            QCOMPARE(styleBack(*memo, style), QColor(255, 255, 238));
        }
        QCOMPARE(styleFore(*memo, QsciLexerHTML::Default), QColor(10, 20, 30));

        // The colour and font commands with the lexer on.
        memo->setBackgroundColour(QColor(0, 0, 64));
        memo->setEditorFont(QFont(QStringLiteral("DejaVu Serif"), 14));
        // The palette depends on the background, so changing the background alone has to recolour
        // the pieces: the tag colour must now be the one chosen for dark navy, not the earlier one
        // for light yellow.
        const HighlightPalette dark = HighlightPalette::forBackground(QColor(0, 0, 64));
        QCOMPARE(styleBack(*memo, QsciLexerHTML::Tag), QColor(0, 0, 64));
        QCOMPARE(styleFore(*memo, QsciLexerHTML::Tag), dark.tag);
        // The styles checked for family and size belong to different parts of the lexer, HTML and
        // JavaScript, so a font that reached only some of them would be noticed.
        QCOMPARE(styleFont(*memo, QsciLexerHTML::HTMLComment), QStringLiteral("DejaVu Serif"));
        QCOMPARE(styleSize(*memo, QsciLexerHTML::JavaScriptKeyword), 14);

        // The styles keep their numbers when highlighting goes off but must lose their
        // differences: tag and entity take the plain text colour, with the font and background set
        // last.
        memo->setHtmlHighlighting(false);
        for (int style : {int(QsciLexerHTML::Default), int(QsciLexerHTML::Tag), int(QsciLexerHTML::Entity)}) {
            QCOMPARE(styleFore(*memo, style), QColor(10, 20, 30));
            QCOMPARE(styleBack(*memo, style), QColor(0, 0, 64));
            QCOMPARE(styleFont(*memo, style), QStringLiteral("DejaVu Serif"));
        }
        // The memo's own settings must outlive the switch too, since they are what a later switch
        // back on would start from.
        QCOMPARE(memo->editorFont().family(), QStringLiteral("DejaVu Serif"));
        QCOMPARE(memo->fontColour(), QColor(10, 20, 30));
        QCOMPARE(memo->backgroundColour(), QColor(0, 0, 64));
    }

    void switchingKeepsTextSelectionMarkAndUndo_data()
    {
        QTest::addColumn<bool>("loaded"); // a loaded document has no room for styles until highlighting asks for it
        QTest::newRow("typed document") << false;
        QTest::newRow("loaded document") << true;
    }
    void switchingKeepsTextSelectionMarkAndUndo()
    {
        QFETCH(bool, loaded);
        if (loaded)
            memo->document().load(write("page.html", Page.toUtf8()));
        else
            memo->document().replaceAll(Page);
        // Cleared before the key press, so the mark found in the loop below was set by the typed
        // letter and not by filling the memo.
        memo->document().setModifiedMark(false);
        memo->setSelStart(10);
        QTest::keyClick(memo, Qt::Key_X);
        memo->setSelStart(3);
        memo->setSelLength(7);
        const QString text = memo->documentText();
        const qint64 count = memo->characterCount();
        // On, off and on again, so both directions are tried as well as a return to a state left
        // before. The selection covers positions 3 to 10 and so ends just before the typed "x".
        for (bool on : {true, false, true}) {
            memo->setHtmlHighlighting(on);
            memo->setLineNumbers(on);
            QCOMPARE(memo->htmlHighlighting(), on);
            QCOMPARE(memo->documentText(), text);
            QCOMPARE(memo->characterCount(), count);
            QCOMPARE(memo->selStart(), 3);
            QCOMPARE(memo->selLength(), 7);
            QVERIFY(memo->document().modifiedMark());
            QVERIFY(memo->document().canUndo());
        }
        // A single undo must take the typed "x" back. Had one of the switches added an undo step
        // of its own, the text would still hold the letter here.
        memo->undoLast();
        QCOMPARE(memo->documentText(), Page);
        // The last turn of the loop left highlighting on, and Undo has restored the original page,
        // so Page can serve as the text for finding the position.
        styleEverything();
        QCOMPARE(HtmlStyles::roleOf(styleAt(*memo, Page, "BGCOLOR")), HighlightRole::Attribute);
        // Nothing was set by switching: the mark went false by nobody but a save.
        memo->document().setModifiedMark(false);
        memo->setHtmlHighlighting(false);
        QVERIFY(!memo->document().modifiedMark());
    }

    // Only the shown part is styled: a long page is not lexed whole on load.
    void loadingStylesOnlyWhatIsShown()
    {
        memo->setHtmlHighlighting(true);
        QByteArray page;
        // Far more than a window can show. The Cyrillic letters are windows-1251 bytes here and
        // take two bytes each in the editor, so the text there is longer than the file.
        while (page.size() < 4 * 1024 * 1024)
            page += "<TR><TD BGCOLOR=\"#FFFFEE\">\xcf\xf0\xe8\xe2\xe5\xf2 &amp; world</TD></TR>\r\n";
        memo->document().load(write("big.html", page));
        styleWhatIsShown();
        long length = memo->SendScintilla(B::SCI_GETLENGTH);
        const long styled = memo->SendScintilla(B::SCI_GETENDSTYLED);
        // The end of styling must have moved, but not far: a line of this page takes 62 bytes in
        // the editor, so 64 KiB is more than 1000 lines, well beyond what fits in a window 400
        // pixels high.
        QVERIFY2(styled > 0 && styled < 64 * 1024, qPrintable(QString::number(styled)));
        // The first 40 characters hold the first BGCOLOR, and with the document's beginning
        // unchanged the position found in them is also the position in the document.
        QCOMPARE(styleAt(*memo, memo->documentText().left(40), "BGCOLOR"), int(QsciLexerHTML::Attribute));
        // Typing restyles from the change onwards, not the rest of the page.
        QTest::keyClick(memo, Qt::Key_A);
        styleWhatIsShown();
        QVERIFY(memo->SendScintilla(B::SCI_GETENDSTYLED) < 64 * 1024);
        QVERIFY(length > 4 * 1024 * 1024);

        // A jump to the end shows at once; what lies before is styled in the background.
        length = memo->SendScintilla(B::SCI_GETLENGTH);
        QTest::keyClick(memo, Qt::Key_End, Qt::ControlModifier);
        styleWhatIsShown();
        QVERIFY(memo->SendScintilla(B::SCI_GETENDSTYLED) < length);
        // The wait keeps the event loop running, which is what lets the styling in idle time go
        // on. The long limit allows for several megabytes being lexed in small portions.
        QTRY_COMPARE_WITH_TIMEOUT(memo->SendScintilla(B::SCI_GETENDSTYLED), length, 60000);
        QCOMPARE(memo->SendScintilla(B::SCI_GETSTYLEAT, static_cast<unsigned long>(length - 12)),
                 long(QsciLexerHTML::Tag)); // the last </TR>
    }

    // Without highlighting nothing styles the text: the component's background
    // styling must come to rest instead of asking again at every idle moment.
    void withoutHighlightingTheEditorRestsAfterAJump_data()
    {
        QTest::addColumn<bool>("wasHighlighted"); // a document with style bytes, switched off
        QTest::newRow("loaded unhighlighted") << false;
        QTest::newRow("switched off") << true;
    }
    void withoutHighlightingTheEditorRestsAfterAJump()
    {
        QFETCH(bool, wasHighlighted);
        // Set before loading, so that in the second row the document is loaded under highlighting
        // and switched off only afterwards.
        memo->setHtmlHighlighting(wasHighlighted);
        QByteArray page;
        while (page.size() < 300 * 1024)
            page += "<TR><TD>\xcf\xf0\xe8\xe2\xe5\xf2 &amp; world</TD></TR>\r\n";
        memo->document().load(write("long.html", page));
        memo->setHtmlHighlighting(false);
        styleWhatIsShown();
        int asked = 0;
        // Scintilla emits this signal when it wants text styled by its container, so the count
        // shows whether it is still asking.
        connect(memo, &B::SCN_STYLENEEDED, this, [&asked] { ++asked; });
        QTest::keyClick(memo, Qt::Key_End, Qt::ControlModifier);
        styleWhatIsShown();
        // The two are equal once Scintilla takes the text as styled to its end, which leaves its
        // idle work nothing to ask for.
        QTRY_COMPARE(memo->SendScintilla(B::SCI_GETENDSTYLED), memo->SendScintilla(B::SCI_GETLENGTH));
        const int settled = asked;
        // Twenty more turns of the event loop give idle work the chance to run; a single new
        // request among them fails the test.
        for (int turn = 0; turn < 20; ++turn)
            QCoreApplication::processEvents();
        QCOMPARE(asked, settled);
    }

    // A page read in pieces and a large change built as a document of its own
    // are highlighted as a typed page is, CSS and line numbers included,
    // whichever way highlighting was switched while they were built; so is
    // the document Undo brings back.
    void largeDocumentsBuiltWholeAreHighlighted()
    {
        // The style sheet stands at the very top, so it comes into view together with the first
        // table rows once the caret is at 0.
        QByteArray page = "<HTML><STYLE>\r\nBODY { color: navy }\r\n</STYLE>\r\n";
        while (page.size() < 3 * 1024 * 1024)
            page += "<TR><TD BGCOLOR=\"#FFFFEE\">\xcf\xf0\xe8\xe2\xe5\xf2</TD></TR>\r\n";
        // The message returns a bit mask of the indicators present at a position. The shift drops
        // indicators 0 to 7, so that indicator 9 alone, mask 0x200, gives 2.
        const auto indicatorsAt = [this](const char *piece) {
            const qsizetype at = memo->utf8View().indexOf(piece);
            return memo->SendScintilla(B::SCI_INDICATORALLONFOR, static_cast<unsigned long>(at)) >> 8;
        };
        // Needs both kinds of colouring at the page's top: the lexer's style on the first BGCOLOR
        // and a CSS indicator on "navy". The top must be scrolled into view first, as parts out of
        // sight may not be styled yet.
        const auto highlighted = [&] {
            memo->setSelStart(0); // the page's top in view
            styleWhatIsShown();
            const qsizetype at = memo->utf8View().indexOf("BGCOLOR");
            return HtmlStyles::roleOf(int(memo->SendScintilla(B::SCI_GETSTYLEAT, static_cast<unsigned long>(at))))
                    == HighlightRole::Attribute
                && indicatorsAt("navy") != 0;
        };
        memo->setLineNumbers(true);
        memo->document().load(write("small.html", "<P>\r\n"));
        // Measured with a page of two lines. The big page has more than 70,000, so its column must
        // grow from one digit to five even when it is loaded in one call.
        const int narrow = memo->lineNumberWidth();
        for (bool onWhileLoading : {false, true}) {
            memo->setHtmlHighlighting(onWhileLoading);
            memo->document().load(write("big.html", page));
            QVERIFY(memo->lineNumberWidth() > narrow);
            memo->setHtmlHighlighting(true);
            QVERIFY(highlighted());
        }
        // A copy is needed, because the view looks into the document's text, which the steps below
        // replace. It also differs from page, as the letters are now UTF-8.
        const QByteArray loaded = memo->utf8View().toByteArray();
        QByteArray changed = loaded;
        // Changes one byte in every table row and no length, so the difference runs through nearly
        // the whole text.
        changed.replace("<TD", "<TH");
        for (bool onWhileChanging : {false, true}) {
            memo->setHtmlHighlighting(onWhileChanging);
            // Loading a text equal to the one shown changes nothing, and after a turn's undo the
            // memo shows just that text. Clearing first makes the load a real one.
            memo->document().clear();
            memo->document().load(dir.filePath("big.html"));
            memo->document().replaceAsOneChange(changed);
            memo->setHtmlHighlighting(true);
            QVERIFY(memo->utf8View() == changed);
            QVERIFY(highlighted());
            // Flipped between the change and its undo, so the document that Undo brings back was
            // set aside under one setting and returns under the other.
            memo->setHtmlHighlighting(!onWhileChanging);
            memo->undoLast();
            memo->setHtmlHighlighting(true);
            QVERIFY(memo->utf8View() == loaded);
            QVERIFY(highlighted());
        }
        // Switched off, the document Undo brings back shows no CSS colours either.
        memo->document().replaceAsOneChange(changed);
        // The document set aside was last seen with highlighting on. Switching off while it is out
        // of sight must still reach it, or "navy" would come back coloured.
        memo->setHtmlHighlighting(false);
        memo->undoLast();
        styleWhatIsShown();
        QVERIFY(memo->utf8View() == loaded);
        QCOMPARE(indicatorsAt("navy"), 0);
    }

    void cssPiecesGetTheirRoles_data()
    {
        QTest::addColumn<QByteArray>("css");
        QTest::addColumn<QStringList>("pieces"); // "text=role" for every piece, in order
        // Braces, colons and semicolons give no piece of their own. A value's words are told apart
        // as well: "red" is a string, while "0" and "12px" are numbers with their unit included.
        QTest::newRow("rule") << QByteArray("body { color: red; margin: 0 12px }")
                              << QStringList{"body=tag", "color=attribute", "red=string", "margin=attribute", "0=number", "12px=number"};
        // The colon in "A:hover" belongs to the selector and must not start a value; the whole
        // list with its comma is one piece. A hex colour counts as a number.
        QTest::newRow("pseudo-class selector, hex colour")
            << QByteArray("A:hover,TD.x{background:#FFFFEE}") << QStringList{"A:hover,TD.x=tag", "background=attribute", "#FFFFEE=number"};
        // A quoted name and the bare words after it form a single string piece, comma included.
        QTest::newRow("comment and string") << QByteArray("/* note */ p{font-family:\"Times New\",serif}")
                                            << QStringList{"/* note */=comment", "p=tag", "font-family=attribute", "\"Times New\",serif=string"};
        // After a media rule the brace opens a place for rules, so "h1" is a selector; after
        // font-face, in the next row, it opens declarations, so "src" is a property.
        QTest::newRow("media block holds rules") << QByteArray("@media print { h1 { size: 2em } }")
                                                 << QStringList{"@media=keyword", "print=keyword", "h1=tag", "size=attribute", "2em=number"};
        QTest::newRow("font-face holds declarations") << QByteArray("@font-face{src:url(a.ttf)}")
                                                      << QStringList{"@font-face=keyword", "src=attribute", "url(a.ttf)=string"};
        // Without its closing mark the comment runs to the end of the sheet.
        QTest::newRow("unclosed comment") << QByteArray("p{} /* open") << QStringList{"p=tag", "/* open=comment"};
    }
    void cssPiecesGetTheirRoles()
    {
        QFETCH(QByteArray, css);
        QFETCH(QStringList, pieces);
        // Roles not listed are printed as "text", so a piece with an unexpected role shows up in
        // the comparison instead of vanishing.
        static const QMap<HighlightRole, QString> names = {
            {HighlightRole::Tag, "tag"}, {HighlightRole::Attribute, "attribute"}, {HighlightRole::String, "string"},
            {HighlightRole::Number, "number"}, {HighlightRole::Comment, "comment"}, {HighlightRole::Keyword, "keyword"}};
        QStringList found;
        for (const EmbeddedCss::Piece &piece : EmbeddedCss::piecesOfSheet(css))
            found << QString::fromUtf8(css.mid(piece.start, piece.length)) + u'=' + names.value(piece.role, "text");
        QCOMPARE(found, pieces);
    }

    void cssIsFoundOnlyInsideStyleElements()
    {
        // Holds what must not count, a STYLE attribute, CSS-like text after the paragraph and an
        // element whose name merely begins with "style", next to what must: tags in different
        // letter case, and a last sheet that is never closed and runs to the end.
        const QByteArray html = "<P STYLE=\"x\">a { b: c }</P><STYLE type=\"text/css\">\r\nP { color: red }\r\n</style>"
                                "<styles>q{}</styles><Style>EM{}";
        QStringList found;
        for (const EmbeddedCss::Piece &piece : EmbeddedCss::piecesIn(html, 0, html.size()))
            found << QString::fromUtf8(html.mid(piece.start, piece.length));
        QCOMPARE(found, (QStringList{"P", "color", "red", "EM"}));
        // Only what overlaps the asked part, but found from where the sheet begins.
        const qsizetype red = html.indexOf("red");
        // Asks for two of the three bytes of "red" and gets the piece from its true start. That it
        // is a value and not a selector can be known only by reading from the beginning of the
        // sheet.
        const auto part = EmbeddedCss::piecesIn(html, red, red + 2);
        QCOMPARE(part.size(), 1);
        QCOMPARE(part.first().start, red);
        QCOMPARE(part.first().role, HighlightRole::String);
    }

    void cssInTheEditorIsColouredWhereShown()
    {
        memo->setHtmlHighlighting(true);
        // The selector is in capitals in the sheet and in small letters in the paragraph, so
        // indexOf can find either. "color" and "navy" are found in the sheet, which comes first.
        const QString page = QStringLiteral("<HTML><STYLE>\r\nBODY { color: navy }\r\n</STYLE>\r\n<P>body { color: navy }</P>");
        memo->document().replaceAll(page);
        styleWhatIsShown();
        const QByteArray utf8 = page.toUtf8();
        auto indicatorsAt = [this](qsizetype position) {
            const long mask = memo->SendScintilla(B::SCI_INDICATORALLONFOR, static_cast<unsigned long>(position));
            return mask >> 8; // the indicators from 8 on are ours
        };
        QVERIFY(indicatorsAt(utf8.indexOf("BODY")) != 0);
        QVERIFY(indicatorsAt(utf8.indexOf("navy")) != 0);
        QVERIFY(indicatorsAt(utf8.indexOf("color")) != indicatorsAt(utf8.indexOf("navy")));
        QCOMPARE(indicatorsAt(utf8.indexOf("body")), 0); // plain text of the page, not a style sheet
        // No paint or event turn follows, so the indicators must be gone as soon as the call
        // returns.
        memo->setHtmlHighlighting(false);
        QCOMPARE(indicatorsAt(utf8.indexOf("BODY")), 0);
        QCOMPARE(memo->documentText(), page);
    }

    void marginWidthFollowsTheDigitsOfTheLineCount()
    {
        memo->setLineNumbers(false);
        QCOMPARE(memo->lineNumberWidth(), 0);
        memo->setLineNumbers(true);
        memo->document().replaceAll(QString(QStringLiteral("x\r\n")).repeated(8)); // nine lines, the last empty
        const int one = memo->lineNumberWidth();
        QVERIFY(one > 0);
        memo->setSelStart(memo->characterCount());
        QTest::keyClick(memo, Qt::Key_Return); // ten lines
        const int two = memo->lineNumberWidth();
        QVERIFY(two > one);
        // 1501 lines with the empty last one, so four digits.
        memo->document().replaceAll(QString(QStringLiteral("x\r\n")).repeated(1500));
        const int four = memo->lineNumberWidth();
        QVERIFY(four > two);
        memo->document().load(write("three.txt", QByteArray("a\nb\nc")));
        // Three lines fit one digit again: the column must shrink back to exactly its first width,
        // not just grow.
        QCOMPARE(memo->lineNumberWidth(), one);
        // A larger font widens the column.
        memo->setEditorFont(QFont(QStringLiteral("DejaVu Sans Mono"), 22));
        QVERIFY(memo->lineNumberWidth() > one);
        memo->setLineNumbers(false);
        QCOMPARE(memo->lineNumberWidth(), 0);
    }
};

// The class is declared in a .cpp file, so moc's output for it has to be included below; without
// it the meta-object would be undefined when linking.
QTEST_MAIN(HighlightingTest)
#include "test_highlighting.moc"
