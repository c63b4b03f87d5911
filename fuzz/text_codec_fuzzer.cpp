// libFuzzer harness for the text codec: a document loaded from any bytes and
// written back gives the same bytes, except that loading stops at the first
// NUL and that every line break (CR LF, lone CR, lone LF) becomes CR LF; the
// same holds for the bytes read as KOI8-R or CP866, and for LF line ends. The
// same text read a few bytes at a time comes out the same.
#include "text/line_ends.h"
#include "text/raw_pieces.h"
#include "text/stored_text_pieces.h"
#include "text/text_codec.h"
#include "text/text_list_file.h"
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArrayView bytes = TextListFile::untilNul(QByteArrayView(reinterpret_cast<const char *>(data), qsizetype(size)));
    const TextEncoding encoding = detectEncoding(bytes);
    const QByteArrayView body = withoutBom(bytes, encoding);
    const QByteArray utf8 = storedToUtf8WithCrLf(body, encoding);
    const QByteArray written = utf8ToStored(utf8, encoding);

    // UTF-8 is only detected for valid bytes, so every encoding round-trips.
    QByteArray expected = TextListFile::normaliseLineBreaks(body);
    if (encoding == TextEncoding::Utf8WithBom) {
        // Bytes that are not UTF-8 after a mark are read as replacement characters.
        if (!isValidUtf8(body)) return 0;
        expected.prepend("\xEF\xBB\xBF");
    }
    if (written != expected) abort();
    // Decoding through QString agrees with the fast path.
    if (decodeText(bytes, encoding).toUtf8() != storedToUtf8(body, encoding)) abort();

    const qsizetype pieceSize = RawPieces::MinimumPieceSize + (size ? data[size - 1] % 13 : 0);
    const auto joined = [](StoredTextPieces &pieces) {
        QByteArray all;
        for (QByteArrayView piece = pieces.next(); !piece.isEmpty(); piece = pieces.next()) all.append(piece);
        if (!pieces.producedAsMeasured() || pieces.utf8Size() != all.size()) abort();
        return all;
    };
    MemoryPieces raw(QByteArrayView(reinterpret_cast<const char *>(data), qsizetype(size)), pieceSize);
    StoredTextPieces pieces(raw);
    qint64 units = 0;
    for (const char c : utf8) units += ((static_cast<unsigned char>(c) & 0xC0) != 0x80) + (static_cast<unsigned char>(c) >= 0xF0);
    if (pieces.encoding() != encoding || joined(pieces) != utf8 || pieces.utf16Units() != units) abort();

    const QByteArray lines = TextListFile::normaliseLineBreaks(bytes);
    for (TextEncoding page : {TextEncoding::Koi8R, TextEncoding::Cp866}) {
        const QByteArray converted = storedToUtf8WithCrLf(bytes, page);
        if (utf8ToStored(converted, page) != lines) abort();
        MemoryPieces pageRaw(bytes, pieceSize);
        StoredTextPieces pagePieces(pageRaw, page);
        if (joined(pagePieces) != converted || pagePieces.utf16Units() != QString::fromUtf8(converted).size()) abort();
        if (decodeText(bytes, page).toUtf8() != storedToUtf8(bytes, page)) abort();
    }
    if (withLineEnds(lines, LineEnds::Lf) != QByteArray(lines).replace("\r\n", "\n")) abort();
    return 0;
}
