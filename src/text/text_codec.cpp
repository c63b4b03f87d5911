#include "text/text_codec.h"
#include "text/stored_text_pieces.h"
#include "text/windows1251_buffer.h"
#include <array>

namespace {
// Code points of windows-1251 bytes 0x80..0xBF; 0xC0..0xFF are U+0410..U+044F.
constexpr char16_t kHigh[64] = {
    0x0402, 0x0403, 0x201A, 0x0453, 0x201E, 0x2026, 0x2020, 0x2021, 0x20AC, 0x2030, 0x0409, 0x2039, 0x040A, 0x040C, 0x040B, 0x040F,
    0x0452, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014, 0x0098, 0x2122, 0x0459, 0x203A, 0x045A, 0x045C, 0x045B, 0x045F,
    0x00A0, 0x040E, 0x045E, 0x0408, 0x00A4, 0x0490, 0x00A6, 0x00A7, 0x0401, 0x00A9, 0x0404, 0x00AB, 0x00AC, 0x00AD, 0x00AE, 0x0407,
    0x00B0, 0x00B1, 0x0406, 0x0456, 0x0491, 0x00B5, 0x00B6, 0x00B7, 0x0451, 0x2116, 0x0454, 0x00BB, 0x0458, 0x0405, 0x0455, 0x0457,
};

struct ReverseTable {
    // Byte for each code point below 0x2200, 0 where windows-1251 has none (except U+0000).
    std::array<unsigned char, 0x2200> bytes{};
    std::array<Utf8Form, 256> utf8{};
    ReverseTable()
    {
        for (int b = 0; b < 256; ++b) {
            const char16_t cp = windows1251ToUnicode(static_cast<unsigned char>(b));
            if (cp < bytes.size())
                bytes[cp] = static_cast<unsigned char>(b);
            Utf8Form &form = utf8[b];
            if (cp < 0x80) {
                form.bytes[0] = static_cast<char>(cp);
                form.length = 1;
            } else if (cp < 0x800) {
                form.bytes[0] = static_cast<char>(0xC0 | (cp >> 6));
                form.bytes[1] = static_cast<char>(0x80 | (cp & 0x3F));
                form.length = 2;
            } else {
                form.bytes[0] = static_cast<char>(0xE0 | (cp >> 12));
                form.bytes[1] = static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
                form.bytes[2] = static_cast<char>(0x80 | (cp & 0x3F));
                form.length = 3;
            }
        }
    }
};

const ReverseTable &reverseTable()
{
    static const ReverseTable table;
    return table;
}

void appendReference(QByteArray &out, char32_t codePoint)
{
    out += "&#";
    out += QByteArray::number(static_cast<quint32>(codePoint));
    out += ';';
}
} // namespace

bool hasUtf8Bom(QByteArrayView bytes)
{
    return bytes.size() >= 3 && static_cast<unsigned char>(bytes[0]) == 0xEF
        && static_cast<unsigned char>(bytes[1]) == 0xBB && static_cast<unsigned char>(bytes[2]) == 0xBF;
}

const Utf8Form *windows1251Utf8Forms()
{
    return reverseTable().utf8.data();
}

char16_t windows1251ToUnicode(unsigned char byte)
{
    if (byte < 0x80) return byte;
    if (byte >= 0xC0) return static_cast<char16_t>(0x0410 + (byte - 0xC0));
    return kHigh[byte - 0x80];
}

bool windows1251Holds(char32_t codePoint)
{
    if (codePoint == 0) return true;
    const auto &table = reverseTable();
    return codePoint < table.bytes.size() && table.bytes[codePoint] != 0;
}

bool isValidUtf8(QByteArrayView bytes, bool *hasMultiByte)
{
    bool multi = false;
    const auto *p = reinterpret_cast<const unsigned char *>(bytes.data());
    const auto *end = p + bytes.size();
    while (p < end) {
        // Skip ASCII quickly, eight bytes at a time.
        while (end - p >= 8) {
            quint64 chunk;
            memcpy(&chunk, p, 8);
            if (chunk & 0x8080808080808080ULL) break;
            p += 8;
        }
        if (p >= end) break;
        const unsigned char c = *p;
        if (c < 0x80) { ++p; continue; }
        int extra;
        char32_t cp;
        if (c >= 0xC2 && c <= 0xDF) { extra = 1; cp = c & 0x1F; }
        else if (c >= 0xE0 && c <= 0xEF) { extra = 2; cp = c & 0x0F; }
        else if (c >= 0xF0 && c <= 0xF4) { extra = 3; cp = c & 0x07; }
        else return false;
        if (end - p <= extra) return false;
        for (int i = 1; i <= extra; ++i) {
            if ((p[i] & 0xC0) != 0x80) return false;
            cp = (cp << 6) | (p[i] & 0x3F);
        }
        if ((extra == 2 && (cp < 0x800 || (cp >= 0xD800 && cp <= 0xDFFF))) || (extra == 3 && (cp < 0x10000 || cp > 0x10FFFF)))
            return false;
        multi = true;
        p += extra + 1;
    }
    if (hasMultiByte) *hasMultiByte = multi;
    return true;
}

TextEncoding detectEncoding(QByteArrayView bytes)
{
    if (hasUtf8Bom(bytes)) return TextEncoding::Utf8WithBom;
    bool multi = false;
    if (isValidUtf8(bytes, &multi) && multi) return TextEncoding::Utf8;
    return TextEncoding::Windows1251;
}

QByteArrayView withoutBom(QByteArrayView bytes, TextEncoding encoding)
{
    if (encoding == TextEncoding::Utf8WithBom && hasUtf8Bom(bytes)) return bytes.sliced(3);
    return bytes;
}

QString decodeText(QByteArrayView bytes, TextEncoding encoding)
{
    if (encoding == TextEncoding::Windows1251) {
        QString text(bytes.size(), Qt::Uninitialized);
        char16_t *out = reinterpret_cast<char16_t *>(text.data());
        for (qsizetype i = 0; i < bytes.size(); ++i)
            out[i] = windows1251ToUnicode(static_cast<unsigned char>(bytes[i]));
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
    if (encoding != TextEncoding::Windows1251) {
        QByteArray out = encoding == TextEncoding::Utf8WithBom ? QByteArray("\xEF\xBB\xBF") : QByteArray();
        out += text.toUtf8();
        return out;
    }
    QByteArray out(text.size() * 10, Qt::Uninitialized);
    out.truncate(appendWindows1251(out.data(), text) - out.constData());
    out.squeeze();
    return out;
}

char *appendWindows1251(char *out, QStringView text)
{
    const auto &table = reverseTable();
    const char16_t *p = text.utf16();
    const char16_t *end = p + text.size();
    while (p < end) {
        char32_t cp = *p++;
        if (cp < 0x80) {
            *out++ = static_cast<char>(cp);
            continue;
        }
        if (QChar::isHighSurrogate(cp) && p < end && QChar::isLowSurrogate(*p))
            cp = QChar::surrogateToUcs4(char16_t(cp), *p++);
        if (cp < table.bytes.size() && table.bytes[cp]) {
            *out++ = static_cast<char>(table.bytes[cp]);
            continue;
        }
        *out++ = '&';
        *out++ = '#';
        char digits[10];
        int count = 0;
        do {
            digits[count++] = char('0' + cp % 10);
            cp /= 10;
        } while (cp);
        while (count) *out++ = digits[--count];
        *out++ = ';';
    }
    return out;
}

QByteArray storedToUtf8(QByteArrayView bytes, TextEncoding encoding)
{
    if (encoding != TextEncoding::Windows1251)
        return withoutBom(bytes, encoding).toByteArray();
    const auto &table = reverseTable();
    QByteArray out;
    out.resize(bytes.size() * 3);
    char *o = out.data();
    const auto *p = reinterpret_cast<const unsigned char *>(bytes.data());
    const auto *end = p + bytes.size();
    for (; p < end; ++p) {
        if (*p < 0x80) { *o++ = static_cast<char>(*p); continue; }
        const Utf8Form &form = table.utf8[*p];
        for (int k = 0; k < form.length; ++k) *o++ = form.bytes[k];
    }
    out.resize(o - out.data());
    return out;
}

QByteArray utf8ToStored(QByteArrayView utf8, TextEncoding encoding)
{
    if (encoding == TextEncoding::Utf8) return utf8.toByteArray();
    if (encoding == TextEncoding::Utf8WithBom) return QByteArray("\xEF\xBB\xBF") + utf8.toByteArray();
    const auto &table = reverseTable();
    QByteArray out;
    out.resize(utf8.size());
    char *o = out.data();
    qsizetype written = 0;
    const auto *p = reinterpret_cast<const unsigned char *>(utf8.data());
    const auto *end = p + utf8.size();
    while (p < end) {
        if (written + 16 > out.size()) {
            out.resize(out.size() * 2 + 16);
            o = out.data();
        }
        const unsigned char c = *p;
        if (c < 0x80) { o[written++] = static_cast<char>(c); ++p; continue; }
        char32_t cp;
        int extra;
        if (c >= 0xF0) { cp = c & 0x07; extra = 3; }
        else if (c >= 0xE0) { cp = c & 0x0F; extra = 2; }
        else { cp = c & 0x1F; extra = 1; }
        if (end - p <= extra) extra = static_cast<int>(end - p) - 1;
        for (int i = 1; i <= extra; ++i) cp = (cp << 6) | (p[i] & 0x3F);
        p += extra + 1;
        if (cp < table.bytes.size() && table.bytes[cp]) {
            o[written++] = static_cast<char>(table.bytes[cp]);
        } else {
            QByteArray ref;
            appendReference(ref, cp);
            memcpy(o + written, ref.constData(), ref.size());
            written += ref.size();
        }
    }
    out.resize(written);
    return out;
}

QByteArray storedToUtf8WithCrLf(QByteArrayView bytes, TextEncoding encoding)
{
    MemoryPieces raw(bytes);
    StoredTextPieces pieces(raw, encoding);
    QByteArray out;
    out.reserve(pieces.utf8Size());
    for (QByteArrayView piece = pieces.next(); !piece.isEmpty(); piece = pieces.next())
        out.append(piece);
    return out;
}
