/*
 * Tells UTF-8 from windows-1251 and converts text between the stored encodings, UTF-16 and UTF-8.
 * Detection rests on a strict sequence check that skips runs of ASCII a word at a time.
 * Single-byte conversions go through the code page chosen for the encoding, and a character with
 * no byte there is written as a decimal reference by one shared helper. Functions that write
 * through a raw pointer return the new end and rely on the caller for enough room.
 */
#include "text/text_codec.h"
#include "text/single_byte_code_page.h"
#include "text/stored_text_pieces.h"
#include "text/windows1251_buffer.h"
#include <cstring>

namespace {
// Writes "&#NNNN;" and returns the end of what was written.
char *writeReference(char *out, char32_t codePoint)
{
    *out++ = '&';
    *out++ = '#';
    // Ten places hold any 32-bit value. Digits come out lowest first, so they are stored and then
    // written from the back: 8364 is kept as 4, 6, 3, 8 and becomes &#8364;.
    char digits[10];
    int count = 0;
    do {
        digits[count++] = char('0' + codePoint % 10);
        codePoint /= 10;
    } while (codePoint);
    while (count) *out++ = digits[--count];
    *out++ = ';';
    return out;
}

// Text in a single-byte code page through a raw pointer; out must have room
// for 10 bytes per UTF-16 unit.
char *appendSingleByte(const SingleByteCodePage &page, char *out, QStringView text)
{
    const char16_t *p = text.utf16();
    const char16_t *end = p + text.size();
    while (p < end) {
        char32_t cp = *p++;
        if (cp < 0x80) {
            *out++ = static_cast<char>(cp);
            continue;
        }
        // Joins a surrogate pair so that it gives one reference: D83D DE00 is U+1F600, written
        // &#128512;. A surrogate without its partner goes on under its own value.
        if (QChar::isHighSurrogate(cp) && p < end && QChar::isLowSurrogate(*p))
            cp = QChar::surrogateToUcs4(char16_t(cp), *p++);
        unsigned char byte;
        if (page.byteFor(cp, &byte))
            *out++ = static_cast<char>(byte);
        else
            out = writeReference(out, cp);
    }
    return out;
}
} // namespace

bool hasUtf8Bom(QByteArrayView bytes)
{
    return bytes.size() >= 3 && static_cast<unsigned char>(bytes[0]) == 0xEF
        && static_cast<unsigned char>(bytes[1]) == 0xBB && static_cast<unsigned char>(bytes[2]) == 0xBF;
}

const SingleByteCodePage &singleByteCodePage(TextEncoding encoding)
{
    switch (encoding) {
    case TextEncoding::Koi8R: return SingleByteCodePage::koi8r();
    case TextEncoding::Cp866: return SingleByteCodePage::cp866();
    default: return SingleByteCodePage::windows1251();
    }
}

char16_t windows1251ToUnicode(unsigned char byte)
{
    return SingleByteCodePage::windows1251().toUnicode(byte);
}

bool windows1251Holds(char32_t codePoint)
{
    return SingleByteCodePage::windows1251().holds(codePoint);
}

bool isSingleByte(TextEncoding encoding)
{
    return encoding == TextEncoding::Windows1251 || encoding == TextEncoding::Koi8R || encoding == TextEncoding::Cp866;
}

bool encodingHolds(TextEncoding encoding, char32_t codePoint)
{
    return !isSingleByte(encoding) || singleByteCodePage(encoding).holds(codePoint);
}

namespace {
// The length of the valid UTF-8 sequence at p (1 for ASCII), 0 when none starts there.
int validUtf8SequenceLength(const unsigned char *p, const unsigned char *end)
{
    // The caller must pass p < end. Leads C0 and C1 are refused because they could only spell
    // ASCII in two bytes, F5 and above because they lie beyond U+10FFFF.
    const unsigned char c = *p;
    if (c < 0x80) return 1;
    int extra;
    char32_t cp;
    if (c >= 0xC2 && c <= 0xDF) { extra = 1; cp = c & 0x1F; }
    else if (c >= 0xE0 && c <= 0xEF) { extra = 2; cp = c & 0x0F; }
    else if (c >= 0xF0 && c <= 0xF4) { extra = 3; cp = c & 0x07; }
    else return 0;
    if (end - p <= extra) return 0;
    for (int i = 1; i <= extra; ++i) {
        if ((p[i] & 0xC0) != 0x80) return 0;
        // Each continuation byte adds six bits: E2 82 AC goes from 0x2 to 0x82 to 0x20AC.
        cp = (cp << 6) | (p[i] & 0x3F);
    }
    // Well-formed bytes can still be invalid: E0 80 80 is an overlong zero, ED A0 80 is the
    // surrogate D800, and F4 90 80 80 gives 0x110000, past the last code point.
    if ((extra == 2 && (cp < 0x800 || (cp >= 0xD800 && cp <= 0xDFFF))) || (extra == 3 && (cp < 0x10000 || cp > 0x10FFFF)))
        return 0;
    return extra + 1;
}

// Skips ASCII quickly, eight bytes at a time.
const unsigned char *pastAsciiWords(const unsigned char *p, const unsigned char *end)
{
    while (end - p >= 8) {
        quint64 chunk;
        memcpy(&chunk, p, 8);
        // A set top bit means a non-ASCII byte somewhere in the word. The pointer stays at the
        // word's start, so callers must still step over ASCII before that byte, and over a tail
        // shorter than eight.
        if (chunk & 0x8080808080808080ULL) break;
        p += 8;
    }
    return p;
}
} // namespace

bool isValidUtf8(QByteArrayView bytes, bool *hasMultiByte)
{
    bool multi = false;
    const auto *p = reinterpret_cast<const unsigned char *>(bytes.data());
    const auto *end = p + bytes.size();
    while ((p = pastAsciiWords(p, end)) < end) {
        if (*p < 0x80) { ++p; continue; }
        const int length = validUtf8SequenceLength(p, end);
        // The flag is left unwritten on this path, so it means something only after a true result.
        if (length == 0) return false;
        multi = true;
        p += length;
    }
    if (hasMultiByte) *hasMultiByte = multi;
    return true;
}

qint64 invalidUtf8Bytes(QByteArrayView bytes)
{
    // For 41 FF E2 82 the count is 3: FF starts nothing, E2 lacks its third byte, and 82 is a
    // stray continuation.
    qint64 invalid = 0;
    const auto *p = reinterpret_cast<const unsigned char *>(bytes.data());
    const auto *end = p + bytes.size();
    while ((p = pastAsciiWords(p, end)) < end) {
        // A byte that starts no valid sequence is counted and the next byte tried.
        const int length = validUtf8SequenceLength(p, end);
        if (length == 0) {
            ++invalid;
            ++p;
        } else {
            p += length;
        }
    }
    return invalid;
}

TextEncoding detectEncoding(QByteArrayView bytes)
{
    if (hasUtf8Bom(bytes)) return TextEncoding::Utf8WithBom;
    bool multi = false;
    // Pure ASCII or empty input is valid but has no multi-byte sequence, so it is reported as
    // windows-1251.
    if (isValidUtf8(bytes, &multi) && multi) return TextEncoding::Utf8;
    return TextEncoding::Windows1251;
}

QByteArrayView withoutBom(QByteArrayView bytes, TextEncoding encoding)
{
    // Under plain Utf8 a leading mark is kept as part of the text.
    if (encoding == TextEncoding::Utf8WithBom && hasUtf8Bom(bytes)) return bytes.sliced(3);
    return bytes;
}

QString decodeText(QByteArrayView bytes, TextEncoding encoding)
{
    if (isSingleByte(encoding)) {
        const SingleByteCodePage &page = singleByteCodePage(encoding);
        // One stored byte gives exactly one UTF-16 unit, so the loop fills every uninitialised
        // place.
        QString text(bytes.size(), Qt::Uninitialized);
        char16_t *out = reinterpret_cast<char16_t *>(text.data());
        for (qsizetype i = 0; i < bytes.size(); ++i)
            out[i] = page.toUnicode(static_cast<unsigned char>(bytes[i]));
        return text;
    }
    return QString::fromUtf8(withoutBom(bytes, encoding));
}

DecodedText decodeDetected(QByteArrayView bytes)
{
    const TextEncoding encoding = detectEncoding(bytes);
    return {decodeText(bytes, encoding), encoding};
}

QByteArray encodeText(QStringView text, TextEncoding encoding)
{
    if (!isSingleByte(encoding)) {
        QByteArray out = encoding == TextEncoding::Utf8WithBom ? QByteArray("\xEF\xBB\xBF") : QByteArray();
        out += text.toUtf8();
        return out;
    }
    // Ten bytes per unit covers the longest references: &#65535; takes eight for one unit,
    // &#1114111; takes ten for a pair. The spare room is given back by squeeze.
    QByteArray out(text.size() * 10, Qt::Uninitialized);
    out.truncate(appendSingleByte(singleByteCodePage(encoding), out.data(), text) - out.constData());
    out.squeeze();
    return out;
}

char *appendWindows1251(char *out, QStringView text)
{
    return appendSingleByte(SingleByteCodePage::windows1251(), out, text);
}

char *appendUtf8AsWindows1251(char *out, QByteArrayView utf8)
{
    // On nullptr, out may already hold part of the text, so the caller must discard it and convert
    // another way. Room is not checked here: a two-byte character can grow to seven bytes, as
    // U+07FF becomes &#2047;.
    const SingleByteCodePage &page = SingleByteCodePage::windows1251();
    const auto *p = reinterpret_cast<const unsigned char *>(utf8.data());
    const auto *end = p + utf8.size();
    while (p < end) {
        char32_t cp = *p;
        if (cp < 0x80) {
            *out++ = static_cast<char>(cp);
            ++p;
            continue;
        }
        // D0 90, for example, gives 0x10 << 6 | 0x10, which is U+0410.
        if (cp >= 0xC2 && cp <= 0xDF && end - p >= 2 && (p[1] & 0xC0) == 0x80) {
            cp = (cp & 0x1F) << 6 | (p[1] & 0x3F);
            p += 2;
        } else if (cp >= 0xE0 && cp <= 0xEF && end - p >= 3 && (p[1] & 0xC0) == 0x80 && (p[2] & 0xC0) == 0x80) {
            cp = (cp & 0x0F) << 12 | char32_t(p[1] & 0x3F) << 6 | (p[2] & 0x3F);
            // Overlong forms, surrogates, the byte-order mark and noncharacters
            // are left to a full decoding.
            if (cp < 0x800 || (cp >= 0xD800 && cp <= 0xDFFF) || cp == 0xFEFF || (cp >= 0xFDD0 && cp <= 0xFDEF)
                || cp >= 0xFFFE)
                return nullptr;
            p += 3;
        } else {
            return nullptr; // invalid bytes, or a character beyond the Basic Multilingual Plane
        }
        unsigned char byte;
        if (page.byteFor(cp, &byte))
            *out++ = static_cast<char>(byte);
        else
            out = writeReference(out, cp);
    }
    return out;
}

QByteArray storedToUtf8(QByteArrayView bytes, TextEncoding encoding)
{
    if (!isSingleByte(encoding))
        return withoutBom(bytes, encoding).toByteArray();
    const SingleByteCodePage &page = singleByteCodePage(encoding);
    QByteArray out;
    // Each stored byte stands for one UTF-16 unit, which needs at most three bytes in UTF-8; the
    // final resize cuts the excess.
    out.resize(bytes.size() * 3);
    char *o = out.data();
    const auto *p = reinterpret_cast<const unsigned char *>(bytes.data());
    const auto *end = p + bytes.size();
    for (; p < end; ++p) {
        if (*p < 0x80) { *o++ = static_cast<char>(*p); continue; }
        const char *seq = page.utf8(*p);
        for (int k = 0; k < page.utf8Length(*p); ++k) *o++ = seq[k];
    }
    out.resize(o - out.data());
    return out;
}

QByteArray utf8ToStored(QByteArrayView utf8, TextEncoding encoding)
{
    if (encoding == TextEncoding::Utf8) return utf8.toByteArray();
    if (encoding == TextEncoding::Utf8WithBom) return QByteArray("\xEF\xBB\xBF") + utf8.toByteArray();
    const SingleByteCodePage &page = singleByteCodePage(encoding);
    QByteArray out;
    out.resize(utf8.size());
    char *o = out.data();
    qsizetype written = 0;
    const auto *p = reinterpret_cast<const unsigned char *>(utf8.data());
    const auto *end = p + utf8.size();
    while (p < end) {
        // Sixteen free bytes exceed the longest output of one step, a ten-byte reference, so the
        // writes below need no check. Resizing may move the storage, which is why o is fetched
        // again and the position kept as a count.
        if (written + 16 > out.size()) {
            out.resize(out.size() * 2 + 16);
            o = out.data();
        }
        const unsigned char c = *p;
        if (c < 0x80) { o[written++] = static_cast<char>(c); ++p; continue; }
        char32_t cp;
        int extra;
        // The lead alone decides the length and continuation bytes are not verified, so the input
        // must already be valid UTF-8.
        if (c >= 0xF0) { cp = c & 0x07; extra = 3; }
        else if (c >= 0xE0) { cp = c & 0x0F; extra = 2; }
        else { cp = c & 0x1F; extra = 1; }
        // Keeps the loop inside the input when a sequence is cut off: with only E2 82 left, extra
        // drops from 2 to 1.
        if (end - p <= extra) extra = static_cast<int>(end - p) - 1;
        for (int i = 1; i <= extra; ++i) cp = (cp << 6) | (p[i] & 0x3F);
        p += extra + 1;
        unsigned char byte;
        if (page.byteFor(cp, &byte))
            o[written++] = static_cast<char>(byte);
        else
            written = writeReference(o + written, cp) - o;
    }
    out.resize(written);
    return out;
}

QByteArray storedToUtf8WithCrLf(QByteArrayView bytes, TextEncoding encoding)
{
    // raw must be declared before pieces, which keeps a reference to it. Constructing pieces runs
    // the measuring pass, so utf8Size() is ready for the reserve.
    MemoryPieces raw(bytes);
    StoredTextPieces pieces(raw, encoding);
    QByteArray out;
    out.reserve(pieces.utf8Size());
    for (QByteArrayView piece = pieces.next(); !piece.isEmpty(); piece = pieces.next())
        out.append(piece);
    return out;
}
