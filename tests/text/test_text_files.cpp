/*
 * Pins down the byte-level rules of text storage: where lines break, which encoding a run of bytes
 * is taken for, how characters map to stored bytes and back, and what a failed file access
 * reports. Many checks are table-driven: Qt Test runs the function ending in _data first, then
 * calls its namesake once per row, and QFETCH picks the columns by name. The code page checks go
 * both through decodeText with encodeText and through storedToUtf8 with utf8ToStored, so the two
 * routes must agree. Tests share no state, and those that need files make their own temporary
 * folder.
 */
#include "text/line_ends.h"
#include "text/text_codec.h"
#include "text/text_list_file.h"
#include "platform/failure.h"
#include <QTemporaryDir>
#include <QtTest>

class TextFilesTest : public QObject {
    Q_OBJECT
private slots:
    void splitsLines_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("lines");
        QTest::newRow("crlf") << "a\r\nb" << QStringList{"a", "b"};
        // A break ends a line rather than separating two, so the final "\n" adds no third, empty
        // line.
        QTest::newRow("lone lf") << "a\nb\n" << QStringList{"a", "b"};
        QTest::newRow("lone cr") << "a\rb" << QStringList{"a", "b"};
        // "a\r\n" gives "a", the bare "\n" after it gives "", and "b\r" gives "b".
        QTest::newRow("mixed with blank") << "a\r\n\nb\r" << QStringList{"a", "", "b"};
        // No text means no lines, while the single break in the next row ends one empty line.
        QTest::newRow("empty") << "" << QStringList{};
        QTest::newRow("only break") << "\r\n" << QStringList{""};
    }
    void splitsLines()
    {
        QFETCH(QString, text);
        QFETCH(QStringList, lines);
        QCOMPARE(TextListFile::splitLines(text), lines);
    }

    void readStopsAtNulAndWritesCrLfAfterEveryLine()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath("list.txt");
        // The length is given because the literal holds a NUL, where a plain C string would end: 3
        // + 1 + 3 + 1 + 5 = 13 bytes.
        TextListFile::writeBytes(path, QByteArray("one\ntwo\0three", 13));
        QCOMPARE(TextListFile::read(path), (QStringList{"one", "two"}));
        TextListFile::write(path, {"a", "b"});
        QCOMPARE(TextListFile::readBytes(path), QByteArray("a\r\nb\r\n"));
        // An empty list must replace the six bytes written before with an empty file, not with a
        // lone break.
        TextListFile::write(path, {});
        QCOMPARE(TextListFile::readBytes(path), QByteArray());
    }

    void normalisesEveryLineBreakToCrLf()
    {
        // CR LF counts as one break, but LF followed by CR counts as two, so the final "\n\r"
        // becomes "\r\n\r\n".
        QCOMPARE(TextListFile::normaliseLineBreaks("a\nb\rc\r\nd\n\r"), QByteArray("a\r\nb\r\nc\r\nd\r\n\r\n"));
    }

    void detectsEncoding_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        // The enum travels as an int, a type Qt Test can already store in a column and print when
        // a comparison fails.
        QTest::addColumn<int>("encoding");
        // ASCII bytes read the same in both encodings, and the answer is then Windows-1251; the
        // UTF-8 rows have a well-formed multi-byte sequence or a mark.
        QTest::newRow("ascii") << QByteArray("plain") << int(TextEncoding::Windows1251);
        QTest::newRow("cp1251 cyrillic") << QByteArray("\xcf\xf0\xe8\xe2\xe5\xf2") << int(TextEncoding::Windows1251);
        QTest::newRow("utf8 cyrillic") << QByteArray("\xd0\x9f\xd1\x80") << int(TextEncoding::Utf8);
        QTest::newRow("bom") << QByteArray("\xef\xbb\xbfplain") << int(TextEncoding::Utf8WithBom);
        // 0xD0 opens a two-byte sequence that never ends, so the bytes are not valid UTF-8.
        QTest::newRow("truncated utf8") << QByteArray("ok\xd0") << int(TextEncoding::Windows1251);
        // C0 AF would be a two-byte form of "/" (0x2F), which UTF-8 forbids because one byte is
        // enough.
        QTest::newRow("overlong") << QByteArray("\xc0\xaf") << int(TextEncoding::Windows1251);
    }
    void detectsEncoding()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(int, encoding);
        QCOMPARE(int(detectEncoding(bytes)), encoding);
    }

    // Every byte that a UTF-8 reading turns into U+FFFD is counted, and none else.
    void countsTheBytesUtf8CannotRead_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<qint64>("invalid");
        // EF BF BD is U+FFFD properly stored, so the count cannot be had by decoding and counting
        // the replacement characters.
        QTest::newRow("valid, with U+FFFD itself") << QByteArray("a \xd0\x9f \xef\xbf\xbd \xf0\x9f\x98\x80") << qint64(0);
        QTest::newRow("windows-1251 word") << QByteArray("<p>\xcf\xf0\xe8\xe2\xe5\xf2</p>") << qint64(6);
        // The literal is split because "c" and "d" are hex digits and would otherwise be read as
        // part of the \x80 escape.
        QTest::newRow("lone continuation") << QByteArray("ab\x80" "cd") << qint64(1);
        // E2 82 starts a three-byte sequence; both bytes count, not just the one that opens it.
        QTest::newRow("truncated at the end") << QByteArray("ok\xe2\x82") << qint64(2);
        // Two bytes for the overlong "/" and three for ED A0 80, which would be the surrogate
        // U+D800.
        QTest::newRow("overlong and surrogate") << QByteArray("\xc0\xaf\xed\xa0\x80") << qint64(5);
        QTest::newRow("bad byte inside a long valid run") << QByteArray(5000, 'x') + '\xff' + QByteArray(5000, 'y') << qint64(1);
        QTest::newRow("empty") << QByteArray() << qint64(0);
    }
    void countsTheBytesUtf8CannotRead()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(qint64, invalid);
        QCOMPARE(invalidUtf8Bytes(bytes), invalid);
        QCOMPARE(isValidUtf8(bytes), invalid == 0);
    }

    void everyWindows1251ByteRoundTrips()
    {
        QByteArray all;
        // Counting from 1 gives 255 bytes and puts byte b at index b - 1, which the lookups at the
        // end of this test rely on.
        for (int b = 1; b < 256; ++b) all += char(b);
        const QString text = decodeText(all, TextEncoding::Windows1251);
        QCOMPARE(text.size(), all.size());
        QCOMPARE(encodeText(text, TextEncoding::Windows1251), all);
        QCOMPARE(utf8ToStored(storedToUtf8(all, TextEncoding::Windows1251), TextEncoding::Windows1251), all);
        QCOMPARE(text.at(0xC0 - 1), QChar(0x0410));
        QCOMPARE(text.at(0xB9 - 1), QChar(0x2116));
    }

    void unheldCharactersBecomeReferences()
    {
        const QString text = QStringLiteral("A\u4E2D\u00E9\U0001F600Я");
        // References carry the decimal code point: U+4E2D is 20013 and U+00E9 is 233. The emoji
        // takes two UTF-16 units in the QString but must give one reference, 128512, not one for
        // each unit.
        QCOMPARE(encodeText(text, TextEncoding::Windows1251), QByteArray("A&#20013;&#233;&#128512;\xdf"));
        QCOMPARE(utf8ToStored(text.toUtf8(), TextEncoding::Windows1251), QByteArray("A&#20013;&#233;&#128512;\xdf"));
        QCOMPARE(encodeText(text, TextEncoding::Utf8), text.toUtf8());
        QCOMPARE(encodeText(QStringLiteral("x"), TextEncoding::Utf8WithBom), QByteArray("\xef\xbb\xbfx"));
    }

    void everyByteOfTheSingleByteCodePagesRoundTrips_data()
    {
        QTest::addColumn<int>("encoding");
        QTest::addColumn<QByteArray>("phrase"); // "Привет, Ёжик! №" where the page holds it
        QTest::addColumn<QString>("text");
        QTest::newRow("windows-1251") << int(TextEncoding::Windows1251)
                                      << QByteArray("\xcf\xf0\xe8\xe2\xe5\xf2, \xa8\xe6\xe8\xea! \xb9")
                                      << QStringLiteral("Привет, Ёжик! №");
        QTest::newRow("KOI8-R") << int(TextEncoding::Koi8R) << QByteArray("\xf0\xd2\xc9\xd7\xc5\xd4, \xb3\xd6\xc9\xcb!")
                                << QStringLiteral("Привет, Ёжик!");
        QTest::newRow("CP866") << int(TextEncoding::Cp866)
                               << QByteArray("\x8f\xe0\xa8\xa2\xa5\xe2, \xf0\xa6\xa8\xaa! \xfc")
                               << QStringLiteral("Привет, Ёжик! №");
    }
    void everyByteOfTheSingleByteCodePagesRoundTrips()
    {
        QFETCH(int, encoding);
        QFETCH(QByteArray, phrase);
        QFETCH(QString, text);
        const auto e = TextEncoding(encoding);
        QByteArray all;
        for (int b = 1; b < 256; ++b) all += char(b);
        const QString decoded = decodeText(all, e);
        QCOMPARE(decoded.size(), all.size());
        // If two bytes decoded to the same character, such as a shared U+FFFD for unassigned ones,
        // the set would be smaller than 255 and the bytes could not be told apart when saved.
        QCOMPARE(QSet<QChar>(decoded.begin(), decoded.end()).size(), all.size()); // no two bytes alike
        QCOMPARE(encodeText(decoded, e), all);
        QCOMPARE(utf8ToStored(storedToUtf8(all, e), e), all);
        QCOMPARE(storedToUtf8(all, e), decoded.toUtf8());
        QCOMPARE(decodeText(phrase, e), text);
        QCOMPARE(encodeText(text, e), phrase);
        // encodingHolds must agree with the decoding table. One UTF-16 unit is a whole character
        // here, since the size check above found one unit per byte.
        for (const QChar c : decoded)
            QVERIFY(encodingHolds(e, c.unicode()));
    }

    void charactersAPageCannotHoldBecomeReferences()
    {
        // KOI8-R has no № and no «»; CP866 has no «» and no Ґ; none has the euro or an emoji.
        const QString text = QStringLiteral("«№»€Ґ😀");
        QCOMPARE(utf8ToStored(text.toUtf8(), TextEncoding::Koi8R), QByteArray("&#171;&#8470;&#187;&#8364;&#1168;&#128512;"));
        // The choice is made for each character: № stays a single byte, 0xFC, while its neighbours
        // become references.
        QCOMPARE(encodeText(text, TextEncoding::Cp866), QByteArray("&#171;\xfc&#187;&#8364;&#1168;&#128512;"));
        QVERIFY(!encodingHolds(TextEncoding::Koi8R, U'№'));
        QVERIFY(encodingHolds(TextEncoding::Utf8, U'😀'));
    }

    void linesJoinedWithTheChosenEnds_data()
    {
        QTest::addColumn<QByteArray>("stored");
        QTest::addColumn<QByteArray>("lf");
        QTest::newRow("crlf") << QByteArray("a\r\nb\r\n") << QByteArray("a\nb\n");
        QTest::newRow("lone cr and lf") << QByteArray("a\rb\nc") << QByteArray("a\nb\nc");
        // The first CR is followed by another CR and so stands alone, then comes one CR LF, then a
        // last CR: three breaks.
        QTest::newRow("cr before crlf") << QByteArray("\r\r\n\r") << QByteArray("\n\n\n");
        QTest::newRow("no break") << QByteArray("abc") << QByteArray("abc");
        QTest::newRow("empty") << QByteArray() << QByteArray();
        QTest::newRow("cyrillic bytes") << QByteArray("\xcf\r\n\xf0") << QByteArray("\xcf\n\xf0");
    }
    void linesJoinedWithTheChosenEnds()
    {
        QFETCH(QByteArray, stored);
        QFETCH(QByteArray, lf);
        QCOMPARE(withLineEnds(stored, LineEnds::Lf), lf);
        // CrLf hands the stored bytes back untouched. The lone breaks in "a\rb\nc" are not turned
        // into CR LF, unlike in normaliseLineBreaks.
        QCOMPARE(withLineEnds(stored, LineEnds::CrLf), stored);
    }

    void failuresCarryThePathAndReason()
    {
        QTemporaryDir dir;
        const QString missing = dir.filePath("missing.txt");
        try {
            TextListFile::readBytes(missing);
            // Reached only if nothing was thrown; without it a call that wrongly succeeds would
            // pass the test.
            QFAIL("no failure");
        } catch (const Failure &failure) {
            // Only the fixed start and the path are compared, which leaves the wording after them
            // open.
            QVERIFY(failure.message().startsWith(QStringLiteral("Cannot open file \"%1\". ").arg(missing)));
        }
        try {
            // The parent folders do not exist, and writeBytes must report that rather than create
            // them.
            TextListFile::writeBytes(dir.filePath("no/such/dir/x.txt"), "x");
            QFAIL("no failure");
        } catch (const Failure &failure) {
            QVERIFY(failure.message().startsWith(QStringLiteral("Cannot create file \"")));
        }
    }
};

QTEST_GUILESS_MAIN(TextFilesTest)
#include "test_text_files.moc"
