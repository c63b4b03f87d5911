#include "tables/csv_text.h"
#include "text/text_codec.h"
#include "base/failure.h"
#include <QFileInfo>
#include <algorithm>
#include <cstring>

namespace {
[[noreturn]] void failRead(const QFile &file)
{
    throw Failure(QStringLiteral("Cannot read file \"%1\". %2")
                      .arg(QFileInfo(file.fileName()).absoluteFilePath(), file.errorString()));
}

// Reads up to count bytes from offset; fewer only at the end of the file.
qsizetype readAt(QFile &file, qint64 offset, char *into, qsizetype count)
{
    if (file.pos() != offset && !file.seek(offset)) failRead(file);
    qsizetype done = 0;
    while (done < count) {
        const qint64 got = file.read(into + done, count - done);
        if (got < 0) failRead(file);
        if (got == 0) break;
        done += qsizetype(got);
    }
    return done;
}

bool isContinuationByte(char byte)
{
    return (static_cast<unsigned char>(byte) & 0xC0) == 0x80;
}

// True when the bytes up to the first NUL byte are valid UTF-8 with at least
// one multi-byte sequence, read and checked a piece at a time. A piece is
// checked up to its last byte that can begin a sequence; the rest waits for
// the next piece. Four continuation bytes in a row are never valid.
bool isMultiByteUtf8(QFile &file, qsizetype pieceBytes)
{
    std::vector<char> bytes;
    qsizetype carried = 0;
    qint64 offset = 0;
    bool multiByte = false;
    for (;;) {
        bytes.resize(size_t(carried + pieceBytes));
        qsizetype got = readAt(file, offset, bytes.data() + carried, pieceBytes);
        offset += got;
        bool last = got < pieceBytes;
        if (const void *nul = std::memchr(bytes.data() + carried, 0, size_t(got))) {
            got = static_cast<const char *>(nul) - (bytes.data() + carried);
            last = true;
        }
        const qsizetype held = carried + got;
        qsizetype checked = held;
        if (!last) {
            for (qsizetype at = held - 1; at >= 0 && at >= held - 4; --at)
                if (!isContinuationByte(bytes[size_t(at)])) {
                    checked = at;
                    break;
                }
            if (checked == held) {
                if (held >= 4) return false;
                checked = 0;
            }
        }
        bool pieceMultiByte = false;
        if (!isValidUtf8(QByteArrayView(bytes.data(), checked), &pieceMultiByte)) return false;
        multiByte = multiByte || pieceMultiByte;
        if (last) return multiByte;
        carried = held - checked;
        std::memmove(bytes.data(), bytes.data() + checked, size_t(carried));
    }
}
} // namespace

CsvTextLayout CsvTextLayout::of(QFile &file, qsizetype pieceBytes)
{
    char head[6] = {};
    const qsizetype size = readAt(file, 0, head, sizeof head);
    const QByteArrayView start(head, size);
    CsvTextLayout layout;
    if (start.startsWith("\xFF\xFE") || start.startsWith("\xFE\xFF")) {
        layout.units = start.startsWith("\xFF\xFE") ? Utf16LittleEndian : Utf16BigEndian;
        layout.start = 2;
    } else if (hasUtf8Bom(start)) {
        // Decoding the text after the mark drops a second mark right after it too.
        layout.utf8 = true;
        layout.start = hasUtf8Bom(start.sliced(3)) ? 6 : 3;
    } else {
        layout.utf8 = isMultiByteUtf8(file, pieceBytes);
    }
    return layout;
}

template <typename Unit>
void CsvUnits<Unit>::holdFrom(qint64 position, qsizetype wanted, qsizetype readAhead)
{
    if (position >= m_first && position <= m_first + m_size) {
        m_offset = qsizetype(position - m_first);
    } else {
        m_first = position;
        m_size = 0;
        m_offset = 0;
    }
    const qsizetype held = m_size - m_offset;
    if (held >= wanted || endsAtEnd()) return;
    if (m_offset > 0) {
        std::memmove(m_units.data(), m_units.data() + m_offset, size_t(held) * sizeof(Unit));
        m_first += m_offset;
        m_size = held;
        m_offset = 0;
    }
    read(std::max(wanted, readAhead) - m_size);
}

template <typename Unit>
void CsvUnits<Unit>::read(qsizetype count)
{
    const qint64 at = m_first + m_size;
    if (m_length >= 0) count = qsizetype(std::min<qint64>(count, m_length - at));
    if (count <= 0) return;
    if (m_units.size() < size_t(m_size + count)) m_units.resize(size_t(m_size + count));
    Unit *into = m_units.data() + m_size;
    qsizetype got = 0;
    if constexpr (sizeof(Unit) == 1) {
        got = readAt(m_file, m_layout.start + at, into, count);
        if (got < count) m_length = at + got;
        if (const void *nul = std::memchr(into, 0, size_t(got))) {
            got = static_cast<const char *>(nul) - into;
            m_length = at + got;
        }
    } else {
        m_bytes.resize(size_t(count) * 2);
        const qsizetype bytes = readAt(m_file, m_layout.start + at * 2, m_bytes.data(), count * 2);
        got = bytes / 2; // an odd last byte of the file is no character
        if (got < count) m_length = at + got;
        const bool bigEndian = m_layout.units == CsvTextLayout::Utf16BigEndian;
        const auto *p = reinterpret_cast<const unsigned char *>(m_bytes.data());
        for (qsizetype i = 0; i < got; ++i, p += 2) {
            const char16_t unit = bigEndian ? char16_t(p[0] << 8 | p[1]) : char16_t(p[1] << 8 | p[0]);
            if (unit == 0) {
                got = i;
                m_length = at + got;
                break;
            }
            into[i] = unit;
        }
    }
    m_size += got;
}

template class CsvUnits<char>;
template class CsvUnits<char16_t>;
