// Reading tags around a position: the tag and its partner, the element open
// at a position, and what typing '>' or "</" adds.
#include "editor/auto_close.h"
#include "editor/html_elements.h"
#include "editor/tag_rename.h"
#include "editor/tag_scanner.h"
#include <QtTest>

namespace {
// A text with marks: '|' where the caret is, '^' before the expected tag.
struct Marked {
    QByteArray text;
    // Both offsets count bytes of the text with the marks taken out; -1 means the mark was absent.
    qsizetype caret = -1;
    // The tests that read it compare it with a tag's start, or with -1 when none is found, so a
    // row without '^' expects no tag.
    qsizetype expected = -1;
};

// Takes the marks out: "^<b>x</b>|" gives an eight-byte text with expected 0 and caret 8. Only the
// first of each mark is special; a second one stays in the text.
Marked unmark(QByteArray marked)
{
    Marked result;
    for (qsizetype i = 0; i < marked.size(); ++i) {
        if (marked[i] == '|' && result.caret < 0) {
            result.caret = result.text.size();
        } else if (marked[i] == '^' && result.expected < 0) {
            result.expected = result.text.size();
        } else {
            result.text += marked[i];
        }
    }
    return result;
}
} // namespace

// The data-driven tests write a case as one string with marks, let unmark() split it and check
// what a TagScanner makes of it at the caret. The element table and the pair link take no marks:
// they are called directly, the link with ranges written by hand.
class TagScannerTest : public QObject {
    Q_OBJECT
private slots:
    void partnerOfTheTagAtTheCaret_data()
    {
        QTest::addColumn<QByteArray>("marked");
        QTest::newRow("start tag") << QByteArray("<|div class=\"x\">text^</div>");
        QTest::newRow("end tag") << QByteArray("^<div class=\"x\">text</d|iv>");
        // A caret touching either end of a tag counts as in it; here it is at 8, the very end of
        // the text.
        QTest::newRow("caret just after a tag") << QByteArray("^<b>x</b>|");
        QTest::newRow("caret just before a tag") << QByteArray("|<b>x^</b>");
        QTest::newRow("letter case differs") << QByteArray("<|DIV>x^</div>");
        QTest::newRow("'>' in a quoted value") << QByteArray("<|a title=\"x>y\">z^</a>");
        // Both bytes of a line end count: the closing ul starts at 20, after 6 bytes of the first
        // line and 14 of the second.
        QTest::newRow("across CR LF lines") << QByteArray("<|ul>\r\n  <li>a</li>\r\n^</ul>\r\n");
        QTest::newRow("inner of nested same-name") << QByteArray("<div>a<|div>b^</div>c</div>");
        QTest::newRow("outer of nested same-name") << QByteArray("<|div>a<div>b</div>c^</div>");
        QTest::newRow("outer end of nested same-name") << QByteArray("^<div>a<div>b</div>c</|div>");
        QTest::newRow("inner end of nested same-name") << QByteArray("<div>a^<div>b</|div>c</div>");
        // The second li ends the first, which therefore has no partner. The end tag belongs to the
        // second, as the next row checks from the other side.
        QTest::newRow("li ended by the next li") << QByteArray("<ul><|li>a<li>b</li></ul>");
        QTest::newRow("end tag of the second li") << QByteArray("<ul><li>a^<li>b</|li></ul>");
        QTest::newRow("li with its end tag") << QByteArray("<ul><|li>a^</li><li>b</ul>");
        QTest::newRow("ul around open li") << QByteArray("<|ul><li>a<li>b<li>c^</ul><p>after</p>");
        QTest::newRow("p left open, div after") << QByteArray("<|div><p>one<p>two^</div>");
        QTest::newRow("after open p") << QByteArray("<div><p>one<p>two</div><|span>x^</span>");
        QTest::newRow("open cells and rows") << QByteArray("<|table><tr><td>a<td>b<tr><td>c^</table>");
        QTest::newRow("td ended by td") << QByteArray("<table><tr><|td>a<td>b</table>");
        // The li elements of the inner list must not end the outer one, although they are li start
        // tags too.
        QTest::newRow("li around a nested list") << QByteArray("<ul><|li>x<ul><li>a<li>b</ul>^</li></ul>");
        QTest::newRow("end of li around a nested list") << QByteArray("<ul>^<li>x<ul><li>a<li>b</ul></|li></ul>");
        QTest::newRow("option ended by option") << QByteArray("<select><|option>a<option>b</select>");
        QTest::newRow("comment between") << QByteArray("<|div><!-- </div> -->^</div>");
        QTest::newRow("script text between") << QByteArray("<|div><script>s = \"</div>\";</script>^</div>");
        QTest::newRow("script start") << QByteArray("<|script>if (a<b) x = \"<div>\";^</script>");
        QTest::newRow("script end") << QByteArray("^<script>if (a<b) x = \"<div>\";</scr|ipt>");
        // The end of the div does not close the span, whose partner is found beyond it.
        QTest::newRow("span inside a closed div") << QByteArray("<div><|span>x</div>^</span>");
        QTest::newRow("unknown element") << QByteArray("<|my-widget>x^</my-widget>");
        QTest::newRow("void element") << QByteArray("<|br><p>x</p>");
        QTest::newRow("void element with slash") << QByteArray("<|img src=\"a.png\" />");
        // The slash alone completes the element, so the end tag after the text is not its partner.
        QTest::newRow("self-closed") << QByteArray("<|div/>text</div>");
        QTest::newRow("no end tag") << QByteArray("<|div>text");
        QTest::newRow("stray end tag") << QByteArray("text</|span>");
        // Here and in the next row the caret is on something that looks like a tag and an end tag
        // follows, yet nothing may be paired.
        QTest::newRow("tag in a comment") << QByteArray("<!-- <|div> --></div>");
        QTest::newRow("tag in script text") << QByteArray("<script>x = \"<|b>\";</b></script>");
        QTest::newRow("not in a tag") << QByteArray("<b>x</b> te|xt");
    }
    // Goes through tagAround() and then partnerOf(). A caret outside a tag and a tag without a
    // partner both end as -1, so a row without '^' does not tell the two apart.
    void partnerOfTheTagAtTheCaret()
    {
        QFETCH(QByteArray, marked);
        const Marked case_ = unmark(marked);
        const TagScanner scanner(case_.text);
        const std::optional<Tag> tag = scanner.tagAround(case_.caret);
        const std::optional<Tag> partner = tag ? scanner.partnerOf(*tag) : std::nullopt;
        QCOMPARE(partner ? partner->start : -1, case_.expected);
        if (partner) // and back again
            QCOMPARE(scanner.partnerOf(*partner), tag);
    }

    void innermostOpenElement_data()
    {
        QTest::addColumn<QByteArray>("marked");
        QTest::newRow("the last open") << QByteArray("<div>^<span>text|");
        QTest::newRow("after a closed child") << QByteArray("^<div><span>x</span>|");
        // The second li, at offset 9, has ended the first.
        QTest::newRow("li left open") << QByteArray("<ul><li>a^<li>b|");
        QTest::newRow("closed list") << QByteArray("^<div><ul><li>a<li>b</ul>|");
        // The inner div ends the p and is then closed itself, which leaves the outer div at 0.
        QTest::newRow("p ended by a div") << QByteArray("^<div><p>a<div>b</div>|");
        QTest::newRow("void elements skipped") << QByteArray("^<p>a<br><img src=x>|");
        // In script text '<b' opens nothing, so the answer is the script itself, at 5.
        QTest::newRow("inside script text") << QByteArray("<div>^<script>if (a <b) |");
        QTest::newRow("a comment skipped") << QByteArray("^<div><!-- <span> -->|");
        QTest::newRow("nothing open") << QByteArray("<b>x</b>|");
        // The div is open, yet a caret inside a comment gets no element.
        QTest::newRow("inside a comment") << QByteArray("<div><!-- |");
    }
    void innermostOpenElement()
    {
        QFETCH(QByteArray, marked);
        const Marked case_ = unmark(marked);
        const std::optional<Tag> open = TagScanner(case_.text).innermostOpenAt(case_.caret);
        QCOMPARE(open ? open->start : -1, case_.expected);
    }

    // The caret follows the typed character; the result shows the caret as '|'.
    void typingCloses_data()
    {
        QTest::addColumn<QByteArray>("before");
        QTest::addColumn<QByteArray>("after");
        QTest::newRow("start tag") << QByteArray("<div class=\"x\">|") << QByteArray("<div class=\"x\">|</div>");
        QTest::newRow("case kept") << QByteArray("<DiV>|") << QByteArray("<DiV>|</DiV>");
        QTest::newRow("element with optional end") << QByteArray("<li>|") << QByteArray("<li>|</li>");
        QTest::newRow("script start") << QByteArray("<script>|") << QByteArray("<script>|</script>");
        QTest::newRow("closed right there") << QByteArray("<div>|</DIV>") << QByteArray("<div>|</DIV>");
        // One end tag follows for two open div elements, so the typed one still needs its own.
        QTest::newRow("inside the same element") << QByteArray("<div><div>|</div>") << QByteArray("<div><div>|</div></div>");
        // Unlike the nested div, the earlier li is ended by the new one, so the end tag ahead
        // already belongs to the new one.
        QTest::newRow("li after an open li") << QByteArray("<ul><li>a<li>|</li></ul>") << QByteArray("<ul><li>a<li>|</li></ul>");
        // Names are compared whole: divx begins with div but does not close it.
        QTest::newRow("other end tag after") << QByteArray("<div>|</divx>") << QByteArray("<div>|</div></divx>");
        QTest::newRow("void") << QByteArray("<br>|") << QByteArray("<br>|");
        QTest::newRow("void with attributes") << QByteArray("<img src=\"a.png\">|") << QByteArray("<img src=\"a.png\">|");
        QTest::newRow("self-closed") << QByteArray("<div/>|") << QByteArray("<div/>|");
        QTest::newRow("end tag") << QByteArray("</div>|") << QByteArray("</div>|");
        QTest::newRow("in a comment") << QByteArray("<!-- <b>|") << QByteArray("<!-- <b>|");
        QTest::newRow("after a comment") << QByteArray("<!-- x --><b>|") << QByteArray("<!-- x --><b>|</b>");
        QTest::newRow("in script text") << QByteArray("<script>s = \"<b>|") << QByteArray("<script>s = \"<b>|");
        QTest::newRow("in style text") << QByteArray("<style>a<b>|") << QByteArray("<style>a<b>|");
        // The quote is still open, so this '>' is part of the value and finishes no tag.
        QTest::newRow("inside a quoted value") << QByteArray("<a title=\"x>|") << QByteArray("<a title=\"x>|");
        QTest::newRow("text, not a tag") << QByteArray("a > b>|") << QByteArray("a > b>|");
        // After "</" the caret goes behind the added text, while after '>' it stays in front of
        // it.
        QTest::newRow("end tag completed") << QByteArray("<div><span>x</|") << QByteArray("<div><span>x</span>|");
        QTest::newRow("end tag of the parent") << QByteArray("<div><span>x</span></|") << QByteArray("<div><span>x</span></div>|");
        QTest::newRow("end tag of open li") << QByteArray("<ul><li>a<li>b</|") << QByteArray("<ul><li>a<li>b</li>|");
        QTest::newRow("end tag in script") << QByteArray("<script>if (a </|") << QByteArray("<script>if (a </script>|");
        QTest::newRow("end tag, nothing open") << QByteArray("<b>x</b></|") << QByteArray("<b>x</b></|");
        QTest::newRow("end tag in a comment") << QByteArray("<div><!-- </|") << QByteArray("<div><!-- </|");
        QTest::newRow("slash before a name") << QByteArray("<div></|span>") << QByteArray("<div></|span>");
    }
    // Applies the insertion to a copy and marks the resulting caret, so one comparison checks the
    // added text, its place and the caret. With nothing to insert, text and caret stay as they
    // were.
    void typingCloses()
    {
        QFETCH(QByteArray, before);
        QFETCH(QByteArray, after);
        const Marked case_ = unmark(before);
        const TagScanner scanner(case_.text);
        // The character just before the caret picks the function, so a row needs at least one
        // character there.
        const std::optional<AutoClose::Insertion> insertion = case_.text[case_.caret - 1] == '>'
            ? AutoClose::afterGreaterThan(scanner, case_.caret)
            : AutoClose::afterSlash(scanner, case_.caret);
        QByteArray result = case_.text;
        qsizetype caret = case_.caret;
        if (insertion) {
            result.insert(insertion->at, insertion->text);
            // This caret is an offset into the text after the insertion: 14 becomes 19 when the
            // span's end tag is completed. The '|' must therefore go in last.
            caret = insertion->caret;
        }
        result.insert(caret, '|');
        QCOMPARE(result, after);
    }

    void elementTable()
    {
        // The name doubles as the failure message, since the loop would otherwise not show which
        // element failed.
        for (const char *name : {"br", "hr", "img", "input", "meta", "link", "area", "base", "col", "embed",
                                 "source", "track", "wbr", "param"})
            QVERIFY2(HtmlElements::isVoid(QByteArrayView(name)), name);
        for (const char *name : {"li", "p", "td", "th", "tr", "option", "dt", "dd", "thead", "tbody", "tfoot",
                                 "colgroup", "optgroup", "rt", "rp"})
            QVERIFY2(HtmlElements::hasOptionalEnd(QByteArrayView(name)), name);
        QVERIFY(HtmlElements::isRawText("SCRIPT"));
        QVERIFY(!HtmlElements::isVoid("div"));
        QCOMPARE(HtmlElements::idOf("no-such"), -1);
        // Obsolete elements pair up but are not offered.
        QVERIFY(HtmlElements::find("font"));
        QVERIFY(!HtmlElements::currentNames().contains("font"));
        QVERIFY(HtmlElements::currentNames().contains("search"));
        // Checks byte order but allows equal neighbours, so a name listed twice would pass.
        QVERIFY(std::is_sorted(HtmlElements::currentNames().begin(), HtmlElements::currentNames().end(),
                               [](QByteArrayView a, QByteArrayView b) { return a.compare(b) < 0; }));
    }

    // Typing into one name of a linked pair keeps it; typing elsewhere ends it.
    void pairLinkFollowsTheEditedName()
    {
        // <div>x</div>: the names at 1..4 and 8..11.
        PairLink link;
        // Ranges are half-open: 4 and 11 are the positions just after the names.
        link.link({1, 4}, {8, 11});
        // Losing one byte shrinks the edited name to 1..3 and shifts the partner to 7..10.
        link.removed(3, 1); // <di>x</div>
        // Position 3 is now the end of the name. Typing there still lengthens it, to 1..5, and
        // moves the partner to 9..12.
        link.inserted(3, "ff");
        QVERIFY(link.pendingMirror());
        QCOMPARE(link.pendingMirror()->edited, (PairLink::Range{1, 5}));
        QCOMPARE(link.pendingMirror()->partner, (PairLink::Range{9, 12}));
        // The argument is the partner's new length: 9..12 becomes 9..13, and nothing is pending
        // any more.
        link.mirrored(4); // <diff>x</diff>
        QVERIFY(!link.pendingMirror());
        // Now the end tag's name is edited: the start tag's follows, and the end tag moves with it.
        link.inserted(13, "x"); // <diff>x</diffx>
        QCOMPARE(link.pendingMirror()->edited, (PairLink::Range{9, 14}));
        // The start tag's name grows from 1..5 to 1..6, which pushes the end tag's name from 9..14
        // to 10..15.
        link.mirrored(5); // <diffx>x</diffx>
        QVERIFY(link.covers(10, 15));
        // Position 6 is the end of the start tag's name, where a letter would have extended it.
        link.inserted(6, " "); // a blank after the name is no rename
        QVERIFY(!link.active());

        // Links afresh, because the blank ended the first link.
        link.link({1, 4}, {8, 11});
        link.inserted(0, "x"); // before the '<'
        QVERIFY(!link.active());
    }
};

QTEST_GUILESS_MAIN(TagScannerTest)
#include "test_tag_scanner.moc"
