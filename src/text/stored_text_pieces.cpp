#include "text/stored_text_pieces.h"
#include "text/encoding_detection.h"
#include "text/single_byte_code_page.h"
#include <array>
#include <bit>
#include <cstring>

namespace {
using Byte = unsigned char;

constexpr quint64 kOnes = 0x0101010101010101ULL;
constexpr quint64 kHighBits = 0x8080808080808080ULL;
// Room a piece needs beyond three bytes per stored byte: UTF-8 forms are
// copied four bytes at a time.
constexpr qsizetype kSlack = 8;

quint64 load8(const Byte *p)
{
    quint64 word;
    std::memcpy(&word, p, 8);
    return word;
}

// No byte of the word is below 0x20: no CR, no LF, no NUL.
bool noControlByte(quint64 word) { return ((word - 0x20 * kOnes) & ~word & kHighBits) == 0; }
// Every byte of the word is in 0x20..0x7F.
bool printableAscii(quint64 word) { return ((word | (word - 0x20 * kOnes)) & kHighBits) == 0; }

bool continuationByte(Byte byte) { return (byte & 0xC0) == 0x80; }

// Counts over stored bytes from which the editor forms follow, in UTF-8 or
// in any of the single-byte code pages.
struct Counts {
    qint64 bytes = 0;
    qint64 breakExtra = 0;       // lone CRs and lone LFs, which become two bytes
    qint64 utf8Units = 0;        // UTF-16 units of the bytes taken as UTF-8, line breaks as they are
    std::array<qint64, 256> byteCounts{}; // each byte above 0x7F, counted once (some others too)

    // UTF-8 bytes beyond one for each byte taken in the single-byte code page.
    qint64 codePageExtra(const SingleByteCodePage &page) const
    {
        qint64 extra = 0;
        for (int byte = 0x80; byte < 0x100; ++byte)
            extra += byteCounts[byte] * (page.utf8Length(static_cast<Byte>(byte)) - 1);
        return extra;
    }

    void add(QByteArrayView piece)
    {
        const auto *p = reinterpret_cast<const Byte *>(piece.data());
        const Byte *end = p + piece.size();
        bytes += piece.size();
        while (p < end) {
            for (; end - p >= 8; p += 8) {
                const quint64 word = load8(p);
                if (printableAscii(word)) {
                    utf8Units += 8;
                    continue;
                }
                if (!noControlByte(word))
                    break;
                for (int k = 0; k < 8; ++k)
                    ++byteCounts[p[k]];
                const int continuations = std::popcount(word & ~(word << 1) & kHighBits);
                const int fourByteLeads = std::popcount(word & (word << 1) & (word << 2) & (word << 3) & kHighBits);
                utf8Units += 8 - continuations + fourByteLeads;
            }
            if (p >= end)
                break;
            const Byte c = *p++;
            if (c == '\r') {
                if (p < end && *p == '\n') {
                    ++p;
                    utf8Units += 1;
                } else {
                    ++breakExtra;
                }
            } else if (c == '\n') {
                ++breakExtra;
            }
            ++byteCounts[c];
            utf8Units += !continuationByte(c) + (c >= 0xF0);
        }
    }
};

// The editor form of a piece, its bytes taken in the code page or, without
// one, as they are; a CR at its end is a lone one.
char *convert(QByteArrayView piece, const SingleByteCodePage *page, char *out)
{
    const auto *p = reinterpret_cast<const Byte *>(piece.data());
    const Byte *end = p + piece.size();
    while (p < end) {
        for (; end - p >= 8; p += 8) {
            const quint64 word = load8(p);
            if (!noControlByte(word))
                break;
            if (!page || printableAscii(word)) {
                std::memcpy(out, p, 8);
                out += 8;
            } else {
                for (int k = 0; k < 8; ++k) {
                    std::memcpy(out, page->utf8(p[k]), 4);
                    out += page->utf8Length(p[k]);
                }
            }
        }
        if (p >= end)
            break;
        const Byte c = *p++;
        if (c == '\r' || c == '\n') {
            if (c == '\r' && p < end && *p == '\n')
                ++p;
            *out++ = '\r';
            *out++ = '\n';
        } else if (page) {
            std::memcpy(out, page->utf8(c), 4);
            out += page->utf8Length(c);
        } else {
            *out++ = static_cast<char>(c);
        }
    }
    return out;
}
} // namespace

StoredTextPieces::StoredTextPieces(RawPieces &raw) : m_raw(raw), m_encoding(TextEncoding::Windows1251)
{
    scan(true);
}

StoredTextPieces::StoredTextPieces(RawPieces &raw, TextEncoding encoding) : m_raw(raw), m_encoding(encoding)
{
    scan(false);
}

void StoredTextPieces::scan(bool detect)
{
    // The bytes are measured for every encoding; the one found is known only at the end.
    Counts counts;
    EncodingDetection::Sample sample;
    bool first = true;
    bool valid = true;
    bool multiByte = false;
    for (QByteArrayView piece = m_raw.next(); !piece.isEmpty(); piece = m_raw.next()) {
        bool last = false;
        if (detect) {
            if (const void *nul = std::memchr(piece.data(), 0, piece.size())) {
                piece = piece.first(static_cast<const char *>(nul) - piece.data());
                last = true;
            }
            if (first && hasUtf8Bom(piece)) {
                m_encoding = TextEncoding::Utf8WithBom;
                m_markSize = 3;
                piece = piece.sliced(3);
            }
            if (valid && m_encoding != TextEncoding::Utf8WithBom) {
                bool pieceMultiByte = false;
                valid = isValidUtf8(piece, &pieceMultiByte);
                multiByte = multiByte || pieceMultiByte;
            }
            if (m_encoding != TextEncoding::Utf8WithBom)
                sample.add(piece);
        }
        first = false;
        counts.add(piece);
        if (last)
            break;
    }
    if (detect && m_encoding != TextEncoding::Utf8WithBom)
        m_encoding = valid && multiByte ? TextEncoding::Utf8 : EncodingDetection::codePage(sample.bytes());
    m_textBytes = counts.bytes;
    if (isSingleByte(m_encoding)) {
        m_utf8Size = counts.bytes + counts.codePageExtra(singleByteCodePage(m_encoding)) + counts.breakExtra;
        m_units = counts.bytes + counts.breakExtra;
    } else {
        m_utf8Size = counts.bytes + counts.breakExtra;
        m_units = counts.utf8Units + counts.breakExtra;
    }
}

QByteArrayView StoredTextPieces::next()
{
    if (!m_started) {
        m_started = true;
        m_raw.rewind();
        m_remaining = m_textBytes;
    }
    while (m_remaining > 0) {
        QByteArrayView piece = m_raw.next();
        if (piece.isEmpty())
            break;
        if (m_markSize) {
            piece = piece.sliced(qMin(m_markSize, piece.size()));
            m_markSize = 0;
        }
        piece = piece.first(qMin<qint64>(piece.size(), m_remaining));
        m_remaining -= piece.size();
        const qsizetype room = 3 * piece.size() + kSlack;
        if (m_buffer.size() < room)
            m_buffer.resize(room);
        char *const out = m_buffer.data();
        const SingleByteCodePage *page = isSingleByte(m_encoding) ? &singleByteCodePage(m_encoding) : nullptr;
        const qsizetype length = convert(piece, page, out) - out;
        m_produced += length;
        if (length > 0)
            return QByteArrayView(out, length);
    }
    return {};
}
