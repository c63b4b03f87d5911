// libFuzzer harness for the text codec: a document loaded from any bytes and
// written back gives the same bytes, except that loading stops at the first
// NUL and that every line break (CR LF, lone CR, lone LF) becomes CR LF; the
// same holds for the bytes read as KOI8-R or CP866, and for LF line ends.
#include "text/line_ends.h"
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

    const QByteArray lines = TextListFile::normaliseLineBreaks(bytes);
    for (TextEncoding page : {TextEncoding::Koi8R, TextEncoding::Cp866}) {
        if (utf8ToStored(storedToUtf8WithCrLf(bytes, page), page) != lines) abort();
        if (decodeText(bytes, page).toUtf8() != storedToUtf8(bytes, page)) abort();
    }
    if (withLineEnds(lines, LineEnds::Lf) != QByteArray(lines).replace("\r\n", "\n")) abort();
    return 0;
}
