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
        QTest::newRow("lone lf") << "a\nb\n" << QStringList{"a", "b"};
        QTest::newRow("lone cr") << "a\rb" << QStringList{"a", "b"};
        QTest::newRow("mixed with blank") << "a\r\n\nb\r" << QStringList{"a", "", "b"};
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
        TextListFile::writeBytes(path, QByteArray("one\ntwo\0three", 13));
        QCOMPARE(TextListFile::read(path), (QStringList{"one", "two"}));
        TextListFile::write(path, {"a", "b"});
        QCOMPARE(TextListFile::readBytes(path), QByteArray("a\r\nb\r\n"));
        TextListFile::write(path, {});
        QCOMPARE(TextListFile::readBytes(path), QByteArray());
    }

    void normalisesEveryLineBreakToCrLf()
    {
        QCOMPARE(TextListFile::normaliseLineBreaks("a\nb\rc\r\nd\n\r"), QByteArray("a\r\nb\r\nc\r\nd\r\n\r\n"));
    }

    void detectsEncoding_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<int>("encoding");
        QTest::newRow("ascii") << QByteArray("plain") << int(TextEncoding::Windows1251);
        QTest::newRow("cp1251 cyrillic") << QByteArray("\xcf\xf0\xe8\xe2\xe5\xf2") << int(TextEncoding::Windows1251);
        QTest::newRow("utf8 cyrillic") << QByteArray("\xd0\x9f\xd1\x80") << int(TextEncoding::Utf8);
        QTest::newRow("bom") << QByteArray("\xef\xbb\xbfplain") << int(TextEncoding::Utf8WithBom);
        QTest::newRow("truncated utf8") << QByteArray("ok\xd0") << int(TextEncoding::Windows1251);
        QTest::newRow("overlong") << QByteArray("\xc0\xaf") << int(TextEncoding::Windows1251);
    }
    void detectsEncoding()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(int, encoding);
        QCOMPARE(int(detectEncoding(bytes)), encoding);
    }

    void everyWindows1251ByteRoundTrips()
    {
        QByteArray all;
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
        QCOMPARE(encodeText(text, TextEncoding::Windows1251), QByteArray("A&#20013;&#233;&#128512;\xdf"));
        QCOMPARE(utf8ToStored(text.toUtf8(), TextEncoding::Windows1251), QByteArray("A&#20013;&#233;&#128512;\xdf"));
        QCOMPARE(encodeText(text, TextEncoding::Utf8), text.toUtf8());
        QCOMPARE(encodeText(QStringLiteral("x"), TextEncoding::Utf8WithBom), QByteArray("\xef\xbb\xbfx"));
    }

    void failuresCarryThePathAndReason()
    {
        QTemporaryDir dir;
        const QString missing = dir.filePath("missing.txt");
        try {
            TextListFile::readBytes(missing);
            QFAIL("no failure");
        } catch (const Failure &failure) {
            QVERIFY(failure.message().startsWith(QStringLiteral("Cannot open file \"%1\". ").arg(missing)));
        }
        try {
            TextListFile::writeBytes(dir.filePath("no/such/dir/x.txt"), "x");
            QFAIL("no failure");
        } catch (const Failure &failure) {
            QVERIFY(failure.message().startsWith(QStringLiteral("Cannot create file \"")));
        }
    }
};

QTEST_GUILESS_MAIN(TextFilesTest)
#include "test_text_files.moc"
