/*
 * Checks that reading stored bytes piece by piece gives the same UTF-8, encoding and sizes as
 * handling the whole text at once. A raw source, in memory or on disk, is wrapped in a
 * StoredTextPieces, whose encoding and sizes are asked for first; its pieces are then drained, and
 * only after that is it asked whether it produced what it measured. Further cases cover a
 * caller-chosen encoding, a pipe, and a file that grows after opening.
 */
#include "text/encoding_detection.h"
#include "text/raw_pieces.h"
#include "text/stored_text_pieces.h"
#include "text/text_codec.h"
#include "text/text_list_file.h"
#include <QTemporaryDir>
#include <QtTest>
#include <sys/stat.h>
#include <thread>

namespace {
// An empty piece means the end, so this leaves the reader drained, as producedAsMeasured() needs.
QByteArray joined(StoredTextPieces &pieces)
{
    QByteArray all;
    for (QByteArrayView piece = pieces.next(); !piece.isEmpty(); piece = pieces.next())
        all.append(piece);
    return all;
}

// Counts every byte that is not a continuation byte, plus one more for a lead byte from 0xF0 up,
// whose character takes a surrogate pair: "a", D0 9F and F0 9F 98 80 give 1 + 1 + 2 = 4. It needs
// no valid UTF-8, so it also serves the row with stray bytes after a mark.
qint64 utf16UnitsOf(QByteArrayView utf8)
{
    qint64 units = 0;
    for (const char c : utf8)
        units += ((static_cast<unsigned char>(c) & 0xC0) != 0x80) + (static_cast<unsigned char>(c) >= 0xF0);
    return units;
}
} // namespace

class StoredTextPiecesTest : public QObject {
    Q_OBJECT
private slots:
    // Whatever the piece size, the pieces agree with the whole-text rules:
    // the text ends at the first NUL, its encoding is detected from all of
    // it, a byte-order mark is left out and every line break becomes CR LF.
    void piecesAgreeWithTheWholeText_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::newRow("empty") << QByteArray();
        QTest::newRow("ascii lines") << QByteArray("ab\r\ncd\nef\rgh\r\r\n\n");
        QTest::newRow("windows-1251 letters and signs") << QByteArray("\xcf\xf0\xe8\xe2\xe5\xf2 \xb9 \x88 \x98\r\n\xff");
        // The first four bytes are valid UTF-8 and only the last two are not, so an early piece
        // cannot settle the encoding.
        QTest::newRow("windows-1251 that looks like utf-8 at first")
            << QByteArray("\xd0\x9f\xd1\x80 abcdefgh \xcf\xf0");
        QTest::newRow("utf-8 of every length") << QByteArray("a\xd0\x9f\xe2\x84\x96\xf0\x9f\x98\x80z\r\nq\xd1\x8f");
        QTest::newRow("utf-8 cut short at the end") << QByteArray("abc\xd0\x9fxyz\xe2\x84");
        QTest::newRow("byte-order mark") << QByteArray("\xef\xbb\xbf\xd0\x9f\r\nx\ry");
        QTest::newRow("byte-order mark, then bytes that are not utf-8") << QByteArray("\xef\xbb\xbf\xcf\xf0\xc0\r");
        QTest::newRow("byte-order mark alone") << QByteArray("\xef\xbb\xbf");
        // The explicit length keeps the bytes from the NUL on, which the constructor would
        // otherwise drop.
        QTest::newRow("NUL") << QByteArray("ab\r\0\ncd", 7);
        QTest::newRow("NUL inside a mark") << QByteArray("\xef\xbb\0", 3);
        QTest::newRow("NUL ends a utf-8 sequence early") << QByteArray("\xd0\x9fxx\xd0\0\x9f", 7);
        // Twelve breaks in 17 bytes, so 24 bytes come out; a CR LF pair split between pieces must
        // still count once.
        QTest::newRow("CR pairs at every place") << QByteArray("\r\n\r\n\r\r\n\n\r\n\r\r\r\n\n\n\r");
        QTest::newRow("stray continuation bytes") << QByteArray("\x80\x80\x80\x80\x80 \xd0\x9f");
        QTest::newRow("long ascii runs") << QByteArray("0123456789abcdef\xcf\xf0\xe8\xe2\xe5\xf2\xcf\xf0\xe8\xe2\xe5\xf2"
                                                        "0123456789abcdef\r\n0123456789abcdef");
    }
    void piecesAgreeWithTheWholeText()
    {
        QFETCH(QByteArray, bytes);
        const QByteArrayView text = TextListFile::untilNul(bytes);
        const TextEncoding encoding = EncodingDetection::detect(text);
        const QByteArray expected = storedToUtf8WithCrLf(withoutBom(text, encoding), encoding);
        // Bytes after a mark that are not UTF-8 are kept as they are, where decoding replaces them.
        if (isValidUtf8(withoutBom(text, encoding)) || isSingleByte(encoding))
            QCOMPARE(expected, TextListFile::normaliseLineBreaks(decodeText(text, encoding).toUtf8()));

        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("stored.txt"));
        TextListFile::writeBytes(path, bytes);
        // Small sizes move the cuts through multi-byte sequences, marks and CR LF pairs.
        for (qsizetype size = RawPieces::MinimumPieceSize; size <= 12; ++size) {
            MemoryPieces memory(bytes, size);
            FilePieces file(path, size);
            for (RawPieces *raw : {static_cast<RawPieces *>(&memory), static_cast<RawPieces *>(&file)}) {
                StoredTextPieces pieces(*raw);
                QCOMPARE(int(pieces.encoding()), int(encoding));
                QCOMPARE(pieces.utf8Size(), expected.size());
                QCOMPARE(pieces.utf16Units(), utf16UnitsOf(expected));
                QCOMPARE(joined(pieces), expected);
                QVERIFY(pieces.producedAsMeasured());
            }
        }
    }

    // With a known encoding every byte counts, a NUL and a mark included.
    void aKnownEncodingTakesEveryByte()
    {
        // Six bytes become eleven: four letters and signs of two bytes each, the NUL, and CR LF
        // for the lone CR.
        const QByteArray bytes("\xef\xbb\xbf\xcf\0\r", 6);
        MemoryPieces raw(bytes, 4);
        StoredTextPieces pieces(raw, TextEncoding::Windows1251);
        QCOMPARE(joined(pieces), QByteArray("\xd0\xbf\xc2\xbb\xd1\x97\xd0\x9f\0\r\n", 11));
    }

    // A pipe cannot be read twice: it is read whole when opened.
    void aPipeIsReadWhole()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("pipe"));
        QCOMPARE(mkfifo(QFile::encodeName(path).constData(), 0600), 0);
        // Opening a pipe blocks until its other end is opened too, so the writer needs its own
        // thread.
        std::thread writer([&path] {
            QFile pipe(path);
            if (pipe.open(QIODevice::WriteOnly))
                pipe.write("ab\n\xcf\xf0");
        });
        FilePieces file(path, RawPieces::MinimumPieceSize);
        // Joining before the reader exists would hang, as the writer would still wait in open().
        writer.join();
        StoredTextPieces pieces(file);
        QCOMPARE(joined(pieces), QByteArray("ab\r\n\xd0\x9f\xd1\x80"));
        QVERIFY(pieces.producedAsMeasured());
        QVERIFY(!file.changedSinceOpened());
    }

    void aFileChangedAfterOpeningIsNoticed()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("changing.txt"));
        TextListFile::writeBytes(path, "first");
        FilePieces file(path);
        QVERIFY(!file.changedSinceOpened());
        QFile same(path);
        QVERIFY(same.open(QIODevice::Append));
        same.write("+");
        // Closing flushes QFile's buffer; until then the added byte may not have reached the file.
        same.close();
        QVERIFY(file.changedSinceOpened());
    }
};

QTEST_GUILESS_MAIN(StoredTextPiecesTest)
#include "test_stored_text_pieces.moc"
