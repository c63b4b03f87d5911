/*
 * Compares two ways of putting UTF-8 text into a Windows-1251 buffer: appendUtf8, and decoding to
 * a QString first and appending that. The decoder route in throughDecoder is the reference, and
 * both the table and the random test measure appendUtf8 against it. A false from appendUtf8 must
 * leave the buffer as it was, so the caller is free to take the other route. The last test gives
 * the buffer a sink, which receives the bytes in pieces instead of through take().
 */
#include "text/windows1251_buffer.h"
#include <QRandomGenerator>
#include <QStringDecoder>
#include <QtTest>

// UTF-8 written straight into the buffer gives the bytes of the decoded text,
// or nothing at all.
class Windows1251BufferTest : public QObject {
    Q_OBJECT

    // The bytes of the text as a stateless decoder reads it, between the two ASCII texts.
    static QByteArray throughDecoder(const char *before, QByteArrayView utf8, const char *after)
    {
        // Stateless makes the decoder replace a sequence cut off at the end at once, rather than
        // hold it back for a next call.
        QStringDecoder decoder(QStringConverter::Utf8, QStringConverter::Flag::Stateless);
        Windows1251Buffer out;
        out.appendAscii(before);
        out.append(QString(decoder(utf8)));
        out.appendAscii(after);
        return out.take();
    }

    static void check(QByteArrayView utf8, bool direct)
    {
        Windows1251Buffer out;
        // Something is in the buffer beforehand, so a declined write must also take back its own
        // "<td>" and leave exactly "<tr>".
        out.appendAscii("<tr>");
        const bool written = out.appendUtf8("<td>", utf8, "</td>");
        QVERIFY2(written == direct, utf8.toByteArray().toHex().constData());
        if (written)
            QCOMPARE(out.take(), QByteArray("<tr>") + throughDecoder("<td>", utf8, "</td>"));
        else
            QCOMPARE(out.take(), QByteArray("<tr>"));
    }

private slots:
    void writesPlainTextDirectly_data()
    {
        QTest::addColumn<QByteArray>("utf8");
        QTest::addColumn<bool>("direct");
        QTest::newRow("empty") << QByteArray("") << true;
        // The length keeps the bytes after the NUL: 7 + 1 + 1 = 9.
        QTest::newRow("ASCII with NUL") << QByteArray("Name 12\0x", 9) << true;
        QTest::newRow("Cyrillic, Ё") << QStringLiteral("Москва Ёлка ё").toUtf8() << true;
        QTest::newRow("held symbols") << QStringLiteral("№ € ™ « » \u00A0 \u0098").toUtf8() << true;
        // Characters the code page lacks are still written directly. U+07FF is the last character
        // of two UTF-8 bytes and U+0800 the first of three, so both sides of that border are
        // covered.
        QTest::newRow("references") << QStringLiteral("é 中 \u07FF \u0800 \uFFFD").toUtf8() << true;
        // By default Qt's decoder drops a mark at the start of a text, so a direct write that kept
        // it would differ from the reference.
        QTest::newRow("byte-order mark first") << QByteArray("\xEF\xBB\xBFx") << false;
        QTest::newRow("byte-order mark inside") << QByteArray("x\xEF\xBB\xBF") << false;
        // Valid UTF-8 of four bytes, yet declined: false does not mean that the text is broken.
        QTest::newRow("beyond the plane") << QStringLiteral("a\U0001F600").toUtf8() << false;
        QTest::newRow("lone continuation") << QByteArray("a\x80z") << false;
        QTest::newRow("cut sequence") << QByteArray("a\xD0") << false;
        QTest::newRow("overlong") << QByteArray("\xC0\xAF") << false;
        QTest::newRow("overlong three bytes") << QByteArray("\xE0\x80\xAF") << false;
        QTest::newRow("surrogate") << QByteArray("\xED\xA0\x80") << false;
        // EF BF BE is U+FFFE and the next row is U+FDD0; both are well-formed sequences and are
        // still declined.
        QTest::newRow("noncharacter") << QByteArray("\xEF\xBF\xBE") << false;
        QTest::newRow("noncharacter FDD0") << QByteArray("\xEF\xB7\x90") << false;
        QTest::newRow("Latin-1 bytes") << QByteArray("caf\xE9") << false;
    }

    void writesPlainTextDirectly()
    {
        QFETCH(QByteArray, utf8);
        QFETCH(bool, direct);
        check(utf8, direct);
    }

    // Random texts of characters and stray bytes: every direct write equals the decoder's.
    void randomBytesMatchTheDecoder()
    {
        const QByteArray pieces[] = {"a", QByteArray(1, '\0'), "\x7F", "\xD0\xAF", "\xD1\x91", "\xC2\xA0",
                                     "\xC2\x98", "\xE2\x82\xAC", "\xE4\xB8\xAD", "\xEF\xBF\xBD", "\xDF\xBF"};
        const unsigned char stray[] = {0x80, 0xBF, 0xC0, 0xC2, 0xD0, 0xE0, 0xED, 0xEF, 0xBB, 0xA0, 0xF0, 0xFF};
        // The fixed seed gives the same texts on every run, so a failure can be repeated.
        QRandomGenerator random(1251);
        int direct = 0;
        for (int round = 0; round < 20000; ++round) {
            QByteArray utf8;
            const int length = int(random.bounded(8));
            for (int i = 0; i < length; ++i) {
                // About one piece in six is a stray byte. Strays can also join up into valid text,
                // as 0xD0 and 0x80 make U+0400, so the test cannot know the answer beforehand and
                // checks whichever one it gets.
                if (random.bounded(6) == 0) utf8 += char(stray[random.bounded(int(sizeof stray))]);
                else utf8 += pieces[random.bounded(int(std::size(pieces)))];
            }
            Windows1251Buffer out;
            if (out.appendUtf8("", utf8, "")) {
                ++direct;
                QCOMPARE(out.take(), throughDecoder("", utf8, ""));
            } else {
                QCOMPARE(out.take(), QByteArray());
            }
        }
        QVERIFY(direct > 2000); // the draw reached the direct path often enough to mean something
    }

    void drainsFullChunks()
    {
        QByteArray drained;
        // The sink gets a view and copies its bytes at once, so nothing depends on how long the
        // view stays valid.
        Windows1251Buffer out([&](QByteArrayView chunk) { drained += chunk; }, 64);
        const QByteArray word = QStringLiteral("Ёж ").toUtf8();
        // A hundred words of three bytes make 300, well past 64. However the bytes are cut, the
        // joined pieces must have none lost, doubled or out of order.
        for (int i = 0; i < 100; ++i) QVERIFY(out.appendUtf8("", word, ""));
        // 300 is not a multiple of 64, so a remainder shorter than a full chunk has to be pushed
        // out before the comparison.
        out.flush();
        QCOMPARE(drained, QByteArray("\xA8\xE6 ").repeated(100));
    }
};

QTEST_GUILESS_MAIN(Windows1251BufferTest)
#include "test_windows1251_buffer.moc"
