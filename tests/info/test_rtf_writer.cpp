/*
 * Checks RtfWriter in two ways: against exact bytes for short texts, and by writing a document,
 * reading it back with RtfReader and comparing the two. The round trips thus depend on the reader
 * as well, and a failure there may come from either side. They cover a document built by hand,
 * empty paragraphs and the help text from the source tree.
 */
#include "rtf/rtf_reader.h"
#include "rtf/rtf_writer.h"
#include "rich_text_description.h"
#include <QFile>
#include <QTextCursor>
#include <QtTest>

class TestRtfWriter : public QObject {
    Q_OBJECT
private slots:
    void escapes_data();
    void escapes();
    void roundTripKeepsTextAndFormatting();
    void roundTripOfAnEmptyLastParagraph();
    void roundTripOfTheShippedHelp();
};

namespace {
bool isAscii(const QByteArray &bytes)
{
    // Where char is signed, bytes from 0x80 up are negative and would pass the comparison without
    // the cast.
    return std::all_of(bytes.begin(), bytes.end(), [](char c) { return uchar(c) < 0x80; });
}

// A failed check returns from this helper only, and the calling slot goes on with its next line.
void roundTrip(const QTextDocument &original)
{
    const QByteArray rtf = RtfWriter::write(original);
    QVERIFY2(isAscii(rtf), rtf.constData());
    QTextDocument copy;
    QVERIFY(RtfReader::read(rtf, copy));
    QCOMPARE(copy.toRawText(), original.toRawText());
    QCOMPARE(describeDocument(copy), describeDocument(original));
}
} // namespace

void TestRtfWriter::escapes_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QByteArray>("expected");
    QTest::newRow("ASCII as it is") << "Hello" << QByteArray("{Hello}");
    QTest::newRow("Cyrillic as windows-1251 bytes") << "Привет" << QByteArray("{\\'cf\\'f0\\'e8\\'e2\\'e5\\'f2}");
    QTest::newRow("braces and backslash") << "{a}\\" << QByteArray("{\\{a\\}\\\\}");
    // The letter is U+00FC, decimal 252, and the question mark is the one fallback character that
    // a reader skips.
    QTest::newRow("outside windows-1251 as Unicode") << "ü" << QByteArray("{\\u252?}");
    // The units 0xD83D and 0xDE00 are written as signed 16-bit numbers: 55357 - 65536 = -10179 and
    // 56832 - 65536 = -8704.
    QTest::newRow("surrogate pair as two signed units")
        << QString::fromUtf8("\xF0\x9F\x98\x80") << QByteArray("{\\u-10179?\\u-8704?}");
    // \tab and \line need a space to end the word before the next letter; \~ is complete in
    // itself, so a space there would become text.
    QTest::newRow("tab, line break and no-break space")
        << QStringLiteral("a\tb\u2028c\u00a0d") << QByteArray("{a\\tab b\\line c\\~d}");
}

void TestRtfWriter::escapes()
{
    QFETCH(QString, text);
    QFETCH(QByteArray, expected);
    QTextDocument document;
    QTextCursor(&document).insertText(text);
    const QByteArray rtf = RtfWriter::write(document);
    // Looks for the text's group alone, so the header and tables around it can change without
    // touching the rows.
    QVERIFY2(rtf.contains(expected), rtf.constData());
}

void TestRtfWriter::roundTripKeepsTextAndFormatting()
{
    QTextDocument document;
    QTextCursor cursor(&document);
    QTextBlockFormat centred;
    centred.setAlignment(Qt::AlignHCenter);
    cursor.setBlockFormat(centred);
    QTextCharFormat heading;
    heading.setFontWeight(QFont::Bold);
    heading.setFontFamilies({QStringLiteral("Arial")});
    heading.setFontPointSize(14);
    cursor.insertText(QStringLiteral("Заголовок"), heading);

    QTextBlockFormat body;
    body.setAlignment(Qt::AlignJustify);
    body.setLeftMargin(48);
    body.setRightMargin(24);
    // Negative, so the sign has to survive as well.
    body.setTextIndent(-24);
    body.setTopMargin(8);
    body.setBottomMargin(16);
    cursor.insertBlock(body, QTextCharFormat());
    cursor.insertText(QStringLiteral("plain "), QTextCharFormat());
    QTextCharFormat red;
    red.setForeground(QColor(255, 0, 0));
    red.setFontFamilies({QStringLiteral("Times New Roman")});
    // RTF counts sizes in half-points, so 10.5 fits exactly as 21; a quarter point would not.
    red.setFontPointSize(10.5);
    cursor.insertText(QStringLiteral("красный"), red);
    QTextCharFormat marked;
    marked.setBackground(QColor(255, 255, 0));
    marked.setFontItalic(true);
    marked.setFontUnderline(true);
    marked.setFontStrikeOut(true);
    marked.setForeground(QColor(0, 0, 255));
    cursor.insertText(QStringLiteral(" marked"), marked);

    QTextBlockFormat right;
    right.setAlignment(Qt::AlignRight);
    cursor.insertBlock(right, QTextCharFormat());
    cursor.insertText(QStringLiteral("tab\there\u2028line\u00a0x {braces} \\ back ü € ") +
                          QString::fromUtf8("\xF0\x9F\x98\x80"),
                      QTextCharFormat());
    cursor.insertBlock(QTextBlockFormat(), QTextCharFormat());
    QTextBlockFormat newPage;
    newPage.setPageBreakPolicy(QTextFormat::PageBreak_AlwaysBefore);
    cursor.insertBlock(newPage, QTextCharFormat());
    cursor.insertText(QStringLiteral("last"), heading);

    roundTrip(document);
}

void TestRtfWriter::roundTripOfAnEmptyLastParagraph()
{
    // The text makes three paragraphs, the last two empty. The reader opens none for a final \par,
    // so one mark too few would bring back two.
    QTextDocument document(QStringLiteral("one\n\n"));
    QCOMPARE(document.blockCount(), 3);
    roundTrip(document);
    QTextDocument empty;
    roundTrip(empty);
}

void TestRtfWriter::roundTripOfTheShippedHelp()
{
    QFile file(QStringLiteral(TAGLOOM_SOURCE_DIR "/resources/help/help.rtf"));
    QVERIFY(file.open(QIODevice::ReadOnly));
    QTextDocument help;
    QVERIFY(RtfReader::read(file.readAll(), help));
    // Compares the first reading with the second, not with the bytes of the file.
    roundTrip(help);
}

QTEST_MAIN(TestRtfWriter)
#include "test_rtf_writer.moc"
