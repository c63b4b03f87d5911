/*
 * Reads a batch of equal-sized records with few large reads and keeps copies for lookup by file
 * offset. fill sorts the offsets, joins near ones into spans and copies out each record that was
 * read whole and passes the check. m_offsets, m_kept and m_records run in parallel, so find can
 * turn an offset's index into its record.
 */
#include "tables/record_read_ahead.h"
#include <QFile>
#include <algorithm>
#include <cstring>

namespace {
// Limits joining only: a single record larger than this still gets its span.
constexpr qint64 largestRead = qint64(1) << 20;
constexpr qint64 largestGap = qint64(64) << 10;
} // namespace

void RecordReadAhead::fill(std::vector<qint64> offsets, qint64 size, QFile &file, const Check &check,
                           qint64 alignFrom, qint64 alignment)
{
    // find searches by halves and needs this order; dropping duplicates leaves one slot per
    // offset.
    std::sort(offsets.begin(), offsets.end());
    offsets.erase(std::unique(offsets.begin(), offsets.end()), offsets.end());
    m_offsets = std::move(offsets);
    m_size = size;
    m_kept.assign(m_offsets.size(), 0);
    m_records.resize(qsizetype(m_offsets.size()) * size);
    const qint64 fileSize = file.size();
    for (size_t first = 0; first < m_offsets.size();) {
        const qint64 offset = m_offsets[first];
        // Moves the start back to an alignment boundary, so check can see what precedes the record
        // in its block. From 2048 in steps of 4096, offset 10000 starts at 6144.
        const qint64 spanStart = offset - alignFrom >= 0 ? offset - (offset - alignFrom) % alignment : offset;
        size_t last = first + 1;
        while (last < m_offsets.size() && m_offsets[last] + size - spanStart <= largestRead
               && m_offsets[last] - (m_offsets[last - 1] + size) <= largestGap)
            ++last;
        const qint64 spanEnd = std::min(m_offsets[last - 1] + size, fileSize);
        const qint64 wanted = spanEnd - spanStart;
        m_span.resize(std::max<qint64>(wanted, 0));
        const qint64 read = wanted > 0 && file.seek(spanStart) ? file.read(m_span.data(), wanted) : 0;
        for (size_t i = first; i < last; ++i) {
            const qint64 at = m_offsets[i] - spanStart;
            // A short or failed read drops only the records it did not fully cover; their slots
            // stay marked 0.
            if (at < 0 || at + size > read) continue;
            if (check && !check(m_offsets[i], m_span.constData(), spanStart)) continue;
            std::memcpy(m_records.data() + qint64(i) * size, m_span.constData() + at, size_t(size));
            m_kept[i] = 1;
        }
        first = last;
    }
    m_span = QByteArray();
}

// Pointers given out by find end here, and find then returns null until the next fill.
void RecordReadAhead::release()
{
    // Assigning {} would empty the vectors but keep their memory.
    m_offsets = std::vector<qint64>();
    m_kept = std::vector<char>();
    m_records = QByteArray();
    m_span = QByteArray();
    m_size = 0;
}

const char *RecordReadAhead::find(qint64 offset) const
{
    const auto found = std::lower_bound(m_offsets.begin(), m_offsets.end(), offset);
    // Null covers both an offset not asked for and one whose record was not kept.
    if (found == m_offsets.end() || *found != offset) return nullptr;
    const size_t i = size_t(found - m_offsets.begin());
    return m_kept[i] ? m_records.constData() + qint64(i) * m_size : nullptr;
}
