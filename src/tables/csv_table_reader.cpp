#include "text/single_byte_code_page.h"
#include "tables/csv_line.h"
#include "tables/csv_text.h"
#include "tables/table_readers.h"
#include "tables/single_table_reader.h"
#include "base/failure.h"
#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>
#include <algorithm>

namespace {
// Units read at once for a line sought out of the text's order.
constexpr qsizetype soughtUnits = 4096;
// Read ahead of an ordered walk: the most bytes of lines held at once, the
// longest read, the largest gap between lines that one read takes in, and
// the room read past the last line's start.
constexpr qsizetype heldAheadBytes = qsizetype(4) << 20;
constexpr qint64 largestAheadRead = qint64(1) << 20;
constexpr qint64 largestAheadGap = qint64(64) << 10;
constexpr qsizetype aheadLineRoom = 4096;

bool isAscii(QByteArrayView bytes)
{
    for (const char c : bytes)
        if (static_cast<unsigned char>(c) >= 0x80) return false;
    return true;
}

// The rows after the header line, read from the file a piece at a time;
// every field is text. A record's position is the place of its line's first
// unit in the text.
template <typename Unit>
class CsvRows : public TableRows {
public:
    CsvRows(const QString &path, std::unique_ptr<QFile> file, const CsvTextLayout &layout, qsizetype pieceBytes)
        : m_file(std::move(file)),
          m_layout(layout),
          m_units(*m_file, layout),
          m_pieceUnits(std::max<qsizetype>(1, pieceBytes / qsizetype(sizeof(Unit)))),
          m_utf8(QStringConverter::Utf8, QStringConverter::Flag::Stateless | QStringConverter::Flag::ConvertInitialBom)
    {
        m_separator = Unit(separatorOfFirstLine());
        qint64 at = 0;
        while (lineAt(at, m_pieceUnits)) {
            at += m_line.length;
            if (m_line.fieldCount() > 0) break;
        }
        if (m_line.fieldCount() == 0)
            throw Failure(QStringLiteral("File \"%1\" holds no field names on its first line").arg(path));
        m_texts.resize(size_t(m_line.fieldCount()));
        for (qsizetype field = 0; field < m_line.fieldCount(); ++field)
            m_fields.append({decoded(field).trimmed(), TableField::Text});
        m_next = at;
    }

    bool next() override
    {
        for (;;) {
            if (!lineAt(m_next, m_pieceUnits)) {
                m_onRow = false;
                return false;
            }
            m_current = m_next;
            m_next += m_line.length;
            if (m_line.fieldCount() > 0) {
                m_onRow = true;
                ++m_records;
                m_recordsEnd = m_next;
                return true;
            }
        }
    }

    std::optional<qint64> position() const override { return m_current; }

    void seek(qint64 position) override
    {
        m_current = position;
        if (const auto found = std::lower_bound(m_ahead.begin(), m_ahead.end(), position,
                                                [](const AheadLine &line, qint64 at) { return line.position < at; });
            found != m_ahead.end() && found->position == position && found->length > 0) {
            const Unit *begin = m_aheadUnits.data() + found->at;
            m_line.split(begin, begin + found->length, true, m_separator);
            m_lineBegin = begin;
            m_onRow = m_line.fieldCount() > 0;
        } else {
            m_onRow = lineAt(position, soughtUnits) && m_line.fieldCount() > 0;
        }
        m_next = position + m_line.length;
    }

    // As many lines as fill the room held ahead, by the lines read so far.
    qsizetype readAheadCount() const override
    {
        const qint64 lines = heldAheadBytes / qsizetype(sizeof(Unit)) / averageLineUnits();
        return qsizetype(std::clamp<qint64>(lines, 1, qint64(1) << 20));
    }

    // Reads the lines at these positions in the text's order, with reads that
    // take in the small gaps between them, and keeps a copy of each line
    // (as many as the room held ahead takes); a line not kept is read on its
    // own when it is sought. One read a line would cost two system calls a
    // record.
    void readAhead(const std::vector<qint64> &positions) override
    {
        walkEnded();
        for (const qint64 position : positions) m_ahead.push_back({position, 0, 0});
        const auto before = [](const AheadLine &a, const AheadLine &b) { return a.position < b.position; };
        const auto same = [](const AheadLine &a, const AheadLine &b) { return a.position == b.position; };
        std::sort(m_ahead.begin(), m_ahead.end(), before);
        m_ahead.erase(std::unique(m_ahead.begin(), m_ahead.end(), same), m_ahead.end());
        const qsizetype room = heldAheadBytes / qsizetype(sizeof(Unit));
        m_aheadUnits.reserve(size_t(std::min<qint64>(room, qint64(m_ahead.size()) * averageLineUnits() * 5 / 4)));
        for (size_t first = 0; first < m_ahead.size() && room - qsizetype(m_aheadUnits.size()) >= averageLineUnits();) {
            const qint64 start = m_ahead[first].position;
            size_t last = first + 1;
            while (last < m_ahead.size() && m_ahead[last].position - start < largestAheadRead / qint64(sizeof(Unit))
                   && m_ahead[last].position - m_ahead[last - 1].position <= largestAheadGap / qint64(sizeof(Unit)))
                ++last;
            const qsizetype span = qsizetype(m_ahead[last - 1].position - start) + aheadLineRoom;
            m_units.holdFrom(start, span, span);
            for (size_t i = first; i < last; ++i) {
                const Unit *begin = m_units.begin() + (m_ahead[i].position - start);
                if (begin >= m_units.end() || !m_line.split(begin, m_units.end(), m_units.endsAtEnd(), m_separator)
                    || qsizetype(m_aheadUnits.size()) + m_line.length > room)
                    continue;
                m_ahead[i].at = quint32(m_aheadUnits.size());
                m_ahead[i].length = quint32(m_line.length);
                m_aheadUnits.insert(m_aheadUnits.end(), begin, begin + m_line.length);
            }
            first = last;
        }
        m_onRow = false;
    }

    void walkEnded() override
    {
        // Assigning {} would empty the vectors but keep their memory.
        m_ahead = std::vector<AheadLine>();
        m_aheadUnits = std::vector<Unit>();
        m_onRow = false;
    }

    TableValue value(int field) override
    {
        if (!holds(field)) return {};
        return TableValue::ofText(decoded(field));
    }

    bool utf8Text(int field, QByteArrayView &utf8) override
    {
        if constexpr (sizeof(Unit) != 1) {
            return false;
        } else {
            if (!holds(field)) return false;
            const qsizetype first = m_line.firstSpan(field);
            if (m_line.fieldEnds[size_t(field)] - first != 1) return false;
            const CsvLine::Span &span = m_line.spans[size_t(first)];
            const QByteArrayView bytes(m_lineBegin + span.from, span.to - span.from);
            // A leading byte-order mark is text here, but a stateless decoder drops it.
            if (m_layout.utf8 ? bytes.startsWith("\xEF\xBB\xBF") : !isAscii(bytes)) return false;
            utf8 = bytes;
            return true;
        }
    }

private:
    qint64 averageLineUnits() const { return m_records > 0 ? std::max<qint64>(1, m_recordsEnd / m_records) : 64; }

    bool holds(int field) const { return m_onRow && field >= 0 && field < m_line.fieldCount() && field < m_fields.size(); }

    // Counts over pieces of the text until its first line ends.
    char separatorOfFirstLine()
    {
        CsvSeparatorCount count;
        qint64 at = 0;
        for (;;) {
            m_units.holdFrom(at, 1, m_pieceUnits);
            if (m_units.begin() == m_units.end() || !count.count(m_units.begin(), m_units.end())) break;
            at += m_units.end() - m_units.begin();
        }
        return count.separator();
    }

    // Splits the line at position into m_line, reading more of the text while
    // the line goes on past what is held; false at the end of the text.
    bool lineAt(qint64 position, qsizetype readAhead)
    {
        qsizetype wanted = 1;
        for (;;) {
            m_units.holdFrom(position, wanted, readAhead);
            const Unit *begin = m_units.begin();
            const Unit *end = m_units.end();
            if (begin == end) {
                m_line = CsvLine();
                return false;
            }
            if (m_line.split(begin, end, m_units.endsAtEnd(), m_separator)) {
                m_lineBegin = begin;
                return true;
            }
            wanted = (end - begin) * 2;
        }
    }

    // A field of the current line as text; its spans are decoded one by one,
    // which gives the same characters as decoding the whole text, for every
    // span begins and ends beside an ASCII character.
    QString &decoded(qsizetype field)
    {
        QString &text = m_texts[size_t(field)];
        const qsizetype first = m_line.firstSpan(field), last = m_line.fieldEnds[size_t(field)];
        qsizetype units = 0;
        for (qsizetype i = first; i < last; ++i) units += m_line.spans[size_t(i)].to - m_line.spans[size_t(i)].from;
        text.resize(units);
        QChar *out = text.data();
        for (qsizetype i = first; i < last; ++i) {
            const CsvLine::Span &span = m_line.spans[size_t(i)];
            out = decode(m_lineBegin + span.from, span.to - span.from, out);
        }
        text.truncate(out - text.constData());
        return text;
    }

    QChar *decode(const Unit *units, qsizetype count, QChar *out)
    {
        if constexpr (sizeof(Unit) == 2) {
            std::copy(units, units + count, out);
            return out + count;
        } else {
            if (m_layout.utf8) return m_utf8.appendToBuffer(out, QByteArrayView(units, count));
            const SingleByteCodePage &page = SingleByteCodePage::windows1251();
            for (qsizetype i = 0; i < count; ++i) out[i] = QChar(page.toUnicode(static_cast<unsigned char>(units[i])));
            return out + count;
        }
    }

    std::unique_ptr<QFile> m_file;
    CsvTextLayout m_layout;
    CsvUnits<Unit> m_units;
    qsizetype m_pieceUnits;
    QStringDecoder m_utf8;
    Unit m_separator = Unit(',');
    CsvLine m_line;
    const Unit *m_lineBegin = nullptr; // the current line's first unit, read or read ahead
    std::vector<QString> m_texts; // one per field, reused from record to record
    bool m_onRow = false;
    qint64 m_current = 0;
    qint64 m_next = 0;
    qint64 m_records = 0;    // taken by next()
    qint64 m_recordsEnd = 0; // where the last of them ends

    // Lines read ahead of an ordered walk, by position; a line of no length was not kept.
    struct AheadLine {
        qint64 position;
        quint32 at;
        quint32 length;
    };
    std::vector<AheadLine> m_ahead;
    std::vector<Unit> m_aheadUnits;
};

std::unique_ptr<TableRows> openCsvRows(const QString &path, qsizetype pieceBytes)
{
    auto file = std::make_unique<QFile>(path);
    if (!file->open(QIODevice::ReadOnly | QIODevice::Unbuffered))
        throw Failure(QStringLiteral("Cannot open file \"%1\". %2")
                          .arg(QFileInfo(path).absoluteFilePath(), file->errorString()));
    const CsvTextLayout layout = CsvTextLayout::of(*file, pieceBytes);
    if (layout.units == CsvTextLayout::Bytes)
        return std::make_unique<CsvRows<char>>(path, std::move(file), layout, pieceBytes);
    return std::make_unique<CsvRows<char16_t>>(path, std::move(file), layout, pieceBytes);
}
} // namespace

std::unique_ptr<TableReader> makeCsvTableReader(qsizetype pieceBytes)
{
    return std::make_unique<SingleTableReader>([pieceBytes](const QString &path) { return openCsvRows(path, pieceBytes); });
}
