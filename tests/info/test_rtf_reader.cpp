/*
 * Feeds short RTF byte strings to RtfReader::read and compares the QTextDocument it fills with
 * what is expected. Qt Test runs a _data slot first and then the slot of the same name once per
 * row, so a row states one parsing rule. Text is compared through readText, while character and
 * paragraph formats are turned into short description strings by shared helpers. Every row starts
 * with a new document, so rows do not depend on their order.
 */
#include "rtf/rtf_reader.h"
#include "rich_text_description.h"
#include <QtTest>

class TestRtfReader : public QObject {
    Q_OBJECT
private slots:
    void text_data();
    void text();
    void notRichTextLeavesTheDocument_data();
    void notRichTextLeavesTheDocument();
    void characterFormat_data();
    void characterFormat();
    void paragraphFormat_data();
    void paragraphFormat();
    void replacesEarlierContents();
};

namespace {
// A refused input comes back as a marker string, because several rows expect an empty text and a
// refusal must not look like one. In the result '\n' stands between paragraphs, while U+2028 is a
// line break inside one.
QString readText(const QByteArray &rtf)
{
    QTextDocument document;
    if (!RtfReader::read(rtf, document))
        return QStringLiteral("<not rich text>");
    // Raw text keeps line separators and no-break spaces as they are.
    return document.toRawText().replace(QChar::ParagraphSeparator, u'\n');
}
} // namespace

void TestRtfReader::text_data()
{
    QTest::addColumn<QByteArray>("rtf");
    QTest::addColumn<QString>("expected");
    QTest::newRow("plain ASCII") << QByteArray("{\\rtf1 Hello, world}") << "Hello, world";
    QTest::newRow("windows-1251 when no code page is given")
        << QByteArray("{\\rtf1 \\'cf\\'f0\\'e8\\'e2\\'e5\\'f2}") << "Привет";
    QTest::newRow("bytes above ASCII in the text itself")
        << QByteArray("{\\rtf1\\ansi\\ansicpg1251 \xcf\xf0\xe8}") << "При";
    QTest::newRow("ansicpg1252") << QByteArray("{\\rtf1\\ansi\\ansicpg1252 caf\\'e9 \\'80}") << "café €";
    QTest::newRow("ansicpg866") << QByteArray("{\\rtf1\\ansi\\ansicpg866 \\'8f\\'e0}") << "Пр";
    // The byte E0 is read twice: under \f0 with character set 204 it is the Cyrillic letter of
    // windows-1251, under \f1 with character set 0 the accented Latin one of windows-1252. The
    // document's own 1252 would give the Latin letter both times.
    QTest::newRow("a font's character set wins over the document's code page")
        << QByteArray("{\\rtf1\\ansi\\ansicpg1252{\\fonttbl{\\f0\\fcharset204 Arial;}{\\f1\\fcharset0 Arial;}}"
                      "\\f0 \\'e0\\f1 \\'e0}")
        << "аà";
    QTest::newRow("unknown code page falls back to windows-1251")
        << QByteArray("{\\rtf1\\ansicpg77777 \\'e0}") << "а";
    QTest::newRow("\\u with its fallback skipped") << QByteArray("{\\rtf1 \\u1055?\\u1088?\\u1080?}") << "При";
    // Each \'3f counts as one skipped character, not four, so both go and x stays.
    QTest::newRow("\\uc2 skips two, escapes counting one each")
        << QByteArray("{\\rtf1\\uc2 \\u1055\\'3f\\'3fx}") << "Пx";
    // The space ends the control word and is not text, so x follows the letter directly.
    QTest::newRow("\\uc0 skips nothing") << QByteArray("{\\rtf1\\uc0 \\u1055 x}") << "Пx";
    // One of the three characters to skip is the question mark; the closing brace cancels the
    // other two, otherwise "ab" would be lost.
    QTest::newRow("fallback skipping stops at a group's end")
        << QByteArray("{\\rtf1\\uc3 {\\u1055?}ab}") << "Пab";
    // Inside the group two characters are skipped; after it the count is back to the default of
    // one, so only the question mark goes and x stays.
    QTest::newRow("\\uc is restored with the group")
        << QByteArray("{\\rtf1 {\\uc2 \\u1055??}\\u1088?x}") << "Прx";
    // The parameter is a signed 16-bit number: -3913 + 65536 = 61623, which is 0xF0B7.
    QTest::newRow("negative \\u is a 16-bit unit") << QByteArray("{\\rtf1 \\u-3913?}") << QString(QChar(0xF0B7));
    // -10179 is 0xD83D and -8704 is 0xDE00, the two halves of U+1F600. The fallback between them
    // must not keep them from being joined.
    QTest::newRow("surrogate pair") << QByteArray("{\\rtf1 \\u-10179?\\u-8704?}") << QString::fromUtf8("\xF0\x9F\x98\x80");
    QTest::newRow("lone surrogate becomes a replacement character")
        << QByteArray("{\\rtf1 \\u-10179?x}") << QString(QChar::ReplacementCharacter) + "x";
    // -4 is U+FFFC, the character QTextDocument uses for an embedded object. With no object behind
    // it, it has to be replaced.
    QTest::newRow("object mark without an object") << QByteArray("{\\rtf1 \\u-4?x}") << QString(QChar::ReplacementCharacter) + "x";
    QTest::newRow("nested groups") << QByteArray("{\\rtf1 a{b{c{d}}e}f}") << "abcdef";
    QTest::newRow("skipped destinations")
        << QByteArray("{\\rtf1{\\fonttbl{\\f0 Arial;}}{\\colortbl;\\red255\\green0\\blue0;}"
                      "{\\stylesheet{\\s0 Normal;}}{\\info{\\title Title}{\\author Someone}}"
                      "{\\*\\generator Writer 1.0;}{\\*\\unknowndest junk {inner}}"
                      "{\\pict\\pngblip 89504e470d0a}{\\object\\objemb{\\*\\objdata 0102}}"
                      "{\\header head}{\\footnote note}text}")
        << "text";
    QTest::newRow("field result shown, instruction skipped")
        << QByteArray("{\\rtf1 {\\field{\\*\\fldinst HYPERLINK \"http://x\"}{\\fldrslt link}}}") << "link";
    QTest::newRow("unknown control words are skipped") << QByteArray("{\\rtf1 \\foo12 a\\bar-3 b\\baz c}") << "abc";
    // The three bytes after the space are "{}}" and must not count as braces. Read as markup, they
    // would close the document one brace early and lose the b.
    QTest::newRow("\\bin skips its bytes") << QByteArray("{\\rtf1 a{\\*\\blob\\bin3 {}}}b}") << "ab";
    // The count runs past the end of the input, so everything left is swallowed, the closing brace
    // included, and the text before it is still kept.
    QTest::newRow("\\bin longer than the file") << QByteArray("{\\rtf1 a\\bin99999 bc}") << "a";
    QTest::newRow("paragraphs, lines and tabs")
        << QByteArray("{\\rtf1 one\\par two\\line three\\tab four}") << "one\ntwo\u2028three\tfour";
    // A \par ends its paragraph, and a new one is opened only when something follows. Otherwise
    // files ending in \par would gain an empty last paragraph.
    QTest::newRow("the last paragraph mark opens no paragraph") << QByteArray("{\\rtf1 one\\par}") << "one";
    QTest::newRow("an empty paragraph stays") << QByteArray("{\\rtf1 one\\par\\par two\\par}") << "one\n\ntwo";
    QTest::newRow("only a paragraph mark") << QByteArray("{\\rtf1\\par}") << "";
    QTest::newRow("empty document") << QByteArray("{\\rtf1}") << "";
    QTest::newRow("page break ends a paragraph") << QByteArray("{\\rtf1 a\\page b}") << "a\nb";
    QTest::newRow("escaped symbols") << QByteArray("{\\rtf1 \\\\ \\{ \\} \\~x}") << "\\ { } \u00a0x";
    // Semicolons end entries in the font and colour tables, but in body text they are plain
    // characters, written directly or as \'3b.
    QTest::newRow("escaped semicolon in text") << QByteArray("{\\rtf1 a;b\\'3bc}") << "a;b;c";
    QTest::newRow("typographic words")
        << QByteArray("{\\rtf1 \\emdash\\endash\\bullet\\lquote\\rquote\\ldblquote\\rdblquote}") << "—–•‘’“”";
    QTest::newRow("source line breaks are not text") << QByteArray("{\\rtf1 a\r\nb\nc}") << "abc";
    QTest::newRow("backslash before a line break is a paragraph") << QByteArray("{\\rtf1 a\\\nb}") << "a\nb";
    // The first space belongs to \b, the second is text.
    QTest::newRow("control word delimited by one space") << QByteArray("{\\rtf1 \\b  two}") << " two";
    // The length is given because the constructor would otherwise stop at the NUL: the literal has
    // 11 bytes with it.
    QTest::newRow("NUL bytes are dropped") << QByteArray("{\\rtf1 a\0b}", 11) << "ab";
    QTest::newRow("cut inside the text") << QByteArray("{\\rtf1 {\\b bold} and more") << "bold and more";
    QTest::newRow("cut inside a hex escape") << QByteArray("{\\rtf1 abc\\'e") << "abc";
    QTest::newRow("cut after a backslash") << QByteArray("{\\rtf1 abc\\") << "abc";
    QTest::newRow("cut inside the font table") << QByteArray("{\\rtf1{\\fonttbl{\\f0 Ari") << "";
    // Only the backslash and the apostrophe are dropped; the two letters that are not hex digits
    // stay as text.
    QTest::newRow("bad hex escape is dropped") << QByteArray("{\\rtf1 a\\'zzb}") << "azzb";
    QTest::newRow("an extra closing brace ends the document") << QByteArray("{\\rtf1 a}}b") << "a";
    QTest::newRow("text after the document is ignored") << QByteArray("{\\rtf1 a}b{\\rtf1 c}") << "a";
    QTest::newRow("unclosed groups") << QByteArray("{\\rtf1 a{b{c") << "abc";
    // A reader that called itself once per brace could run out of stack here.
    QTest::newRow("very deep nesting") << QByteArray("{\\rtf1 ") + QByteArray(100000, '{') + "x" << "x";
    // The y shows that 2000 closing braces bring the reader back to the document's own group,
    // neither ending it early nor staying inside.
    QTest::newRow("deep nesting closed again")
        << QByteArray("{\\rtf1 ") + QByteArray(2000, '{') + "\\b x" + QByteArray(2000, '}') + "y}" << "xy";
    // Both numbers are too large for 32 bits. The row checks that the text survives, not which
    // size or indent results.
    QTest::newRow("huge numbers") << QByteArray("{\\rtf1 \\fs99999999999999999999 a\\li-99999999999 b}") << "ab";
}

void TestRtfReader::text()
{
    QFETCH(QByteArray, rtf);
    QFETCH(QString, expected);
    QCOMPARE(readText(rtf), expected);
}

void TestRtfReader::notRichTextLeavesTheDocument_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::newRow("plain text") << QByteArray("Hello");
    QTest::newRow("empty") << QByteArray();
    QTest::newRow("cut header") << QByteArray("{\\rt");
    // The header has to be at the very first byte: one blank before it, or a complete header
    // further on as in the HTML row, is still refused.
    QTest::newRow("leading blank") << QByteArray(" {\\rtf1 x}");
    QTest::newRow("HTML") << QByteArray("<html>{\\rtf1}</html>");
}

// The document starts with text, so a read that clears it before checking the header fails here.
void TestRtfReader::notRichTextLeavesTheDocument()
{
    QFETCH(QByteArray, bytes);
    QTextDocument document(QStringLiteral("before"));
    QVERIFY(!RtfReader::read(bytes, document));
    QCOMPARE(document.toPlainText(), QStringLiteral("before"));
}

// The expected string describes the run holding x; letters such as a carry the formatting in force
// before it. An empty string means that nothing may reach x.
void TestRtfReader::characterFormat_data()
{
    QTest::addColumn<QByteArray>("rtf");
    QTest::addColumn<QString>("expected");
    // The semicolon right after \colortbl makes an empty entry 0, the automatic colour, so red is
    // 1 and blue is 2.
    const QByteArray colours = "{\\colortbl;\\red255\\green0\\blue0;\\red0\\green0\\blue255;}";
    QTest::newRow("bold, italic, underline, strike") << QByteArray("{\\rtf1 {\\b\\i\\ul\\strike x}}") << "b i u s";
    QTest::newRow("switched off by a zero") << QByteArray("{\\rtf1 \\b\\i\\ul\\strike a\\b0\\i0\\ul0\\strike0 x}") << "";
    QTest::newRow("\\ulnone") << QByteArray("{\\rtf1 \\ul a\\ulnone x}") << "";
    QTest::newRow("dotted underline is underline") << QByteArray("{\\rtf1 \\uld x}") << "u";
    QTest::newRow("a group's end restores") << QByteArray("{\\rtf1 {\\b\\fs40 a}x}") << "";
    QTest::newRow("inner group inherits") << QByteArray("{\\rtf1 {\\b a{\\i x}}}") << "b i";
    QTest::newRow("\\plain resets") << QByteArray("{\\rtf1 \\b\\i\\fs40 a\\plain x}") << "";
    // \fs30 is 30 half-points, hence size 15.
    QTest::newRow("font and size in half-points")
        << QByteArray("{\\rtf1{\\fonttbl{\\f0\\fswiss Arial;}{\\f1\\froman Times New Roman;}}\\f1\\fs30 x}")
        << "font=Times New Roman size=15";
    // Without inner groups, the semicolon alone tells where one font ends and the next begins.
    QTest::newRow("font table without inner groups")
        << QByteArray("{\\rtf1{\\fonttbl\\f0\\fnil Arial;\\f1\\fnil Courier New;}\\f1 x}") << "font=Courier New";
    // The name is decoded with the font's own character set 204, and the text of the nested
    // \panose and \falt groups must not get into it.
    QTest::newRow("font name with escapes and alternates")
        << QByteArray("{\\rtf1{\\fonttbl{\\f0\\fcharset204{\\*\\panose 020b0604}\\'c0\\'f0\\'e8\\'e0\\'eb{\\*\\falt Arial};}}\\f0 x}")
        << "font=Ариал";
    QTest::newRow("\\deff is the starting font")
        << QByteArray("{\\rtf1\\deff0{\\fonttbl{\\f0 Courier New;}} x}") << "font=Courier New";
    QTest::newRow("unknown font number") << QByteArray("{\\rtf1{\\fonttbl{\\f0 Arial;}}\\f9 x}") << "";
    QTest::newRow("foreground and highlight") << "{\\rtf1" + colours + "\\cf1\\highlight2 x}" << "fg=#ff0000 bg=#0000ff";
    QTest::newRow("\\cb is a background") << "{\\rtf1" + colours + "\\cb1 x}" << "bg=#ff0000";
    QTest::newRow("\\cf0 is automatic") << "{\\rtf1" + colours + "\\cf1 a\\cf0 x}" << "";
    // Indexes past the end and below zero both leave the colour unset instead of reading outside
    // the table.
    QTest::newRow("colour beyond the table") << "{\\rtf1" + colours + "\\cf7\\cb-1 x}" << "";
    QTest::newRow("zero size is the document's") << QByteArray("{\\rtf1 \\fs0 x}") << "";
}

void TestRtfReader::characterFormat()
{
    QFETCH(QByteArray, rtf);
    QFETCH(QString, expected);
    QTextDocument document;
    QVERIFY(RtfReader::read(rtf, document));
    QCOMPARE(describeRunWith(document, QStringLiteral("x")), expected);
}

// One string is expected per paragraph, so the length of the list also checks the number of
// paragraphs. The first word is the alignment.
void TestRtfReader::paragraphFormat_data()
{
    QTest::addColumn<QByteArray>("rtf");
    QTest::addColumn<QStringList>("expected");
    QTest::newRow("alignments")
        << QByteArray("{\\rtf1\\qc a\\par\\pard b\\par\\qr c\\par\\qj d\\par\\ql e}")
        << QStringList{"c", "l", "r", "j", "l"};
    QTest::newRow("the last paragraph without a mark keeps its format") << QByteArray("{\\rtf1\\qj x}") << QStringList{"j"};
    QTest::newRow("the last paragraph with a mark keeps its format")
        << QByteArray("{\\rtf1 a\\par\\qc x\\par}") << QStringList{"l", "c"};
    // \qr comes after the a but before its mark, so it holds for the whole paragraph. With no
    // \pard, b inherits it.
    QTest::newRow("format in force at the mark applies")
        << QByteArray("{\\rtf1 a\\qr\\par b}") << QStringList{"r", "r"};
    QTest::newRow("indents and spacing")
        << QByteArray("{\\rtf1\\li720\\ri360\\fi-360\\sb120\\sa240 x}")
        << QStringList{"l li=720 ri=360 fi=-360 sb=120 sa=240"};
    QTest::newRow("\\pard resets") << QByteArray("{\\rtf1\\qc\\li720 a\\par\\pard b}") << QStringList{"c li=720", "l"};
    // The break is stored on the paragraph after \page, not on the one it ends.
    QTest::newRow("page break before the next paragraph")
        << QByteArray("{\\rtf1 a\\page b}") << QStringList{"l", "l pagebb"};
}

void TestRtfReader::paragraphFormat()
{
    QFETCH(QByteArray, rtf);
    QFETCH(QStringList, expected);
    QTextDocument document;
    QVERIFY(RtfReader::read(rtf, document));
    QCOMPARE(describeBlocks(document), expected);
}

void TestRtfReader::replacesEarlierContents()
{
    QTextDocument document(QStringLiteral("old text\nmore"));
    QVERIFY(RtfReader::read("{\\rtf1 new}", document));
    QCOMPARE(document.toPlainText(), QStringLiteral("new"));
    QCOMPARE(document.blockCount(), 1);
    // Loading must not be an undoable step, or undo could bring the old text back.
    QVERIFY(!document.isUndoAvailable());
}

// QTextDocument works with fonts, which need a GUI application object; this macro creates one
// before the slots run.
QTEST_MAIN(TestRtfReader)
#include "test_rtf_reader.moc"
