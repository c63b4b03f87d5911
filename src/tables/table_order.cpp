#include "tables/table_order.h"
#include <algorithm>
#include <cstring>

namespace TableOrder {

std::optional<QList<int>> fieldIndexes(const QList<TableField> &fields, const QString &names)
{
    QList<int> indexes;
    const QStringList parts = names.split(u';');
    for (const QString &part : parts) {
        const QString name = part.trimmed();
        if (name.isEmpty()) continue;
        int found = -1;
        for (int i = 0; i < fields.size() && found < 0; ++i)
            if (fields.at(i).name.compare(name, Qt::CaseInsensitive) == 0) found = i;
        if (found < 0) return std::nullopt;
        indexes.append(found);
    }
    return indexes;
}

} // namespace TableOrder

namespace {
constexpr size_t blockSize = 1 << 20;

// How a key value is packed: a rank byte, then its payload.
enum Rank : quint8 { EmptyRank, IntegerRank, FloatRank, LogicalRank, MomentRank, TextRank, BytesRank };

int sortRank(quint8 rank)
{
    return rank == FloatRank ? int(IntegerRank) : int(rank);
}

template <typename T>
T load(const char *&p)
{
    T value;
    std::memcpy(&value, p, sizeof value);
    p += sizeof value;
    return value;
}

template <typename T>
void store(char *&p, T value)
{
    std::memcpy(p, &value, sizeof value);
    p += sizeof value;
}

template <typename T>
int threeWay(T a, T b)
{
    return a < b ? -1 : (b < a ? 1 : 0);
}

struct Moment {
    qint64 day;
    qint32 msec;
};
} // namespace

TableIndex::TableIndex(QList<int> keyFields, const QLocale &locale)
    : m_keys(std::move(keyFields)), m_collator(locale)
{
    m_collator.setCaseSensitivity(Qt::CaseInsensitive);
}

TableIndex::~TableIndex() = default;

void TableIndex::reserve(qint64 records)
{
    if (records > 0) m_entries.reserve(size_t(records));
}

char *TableIndex::room(size_t bytes)
{
    if (bytes > m_left) {
        const size_t size = std::max(blockSize, bytes);
        m_blocks.push_back(std::make_unique<char[]>(size));
        m_free = m_blocks.back().get();
        m_left = size;
    }
    char *at = m_free;
    m_free += bytes;
    m_left -= bytes;
    return at;
}

void TableIndex::add(TableRows &rows, qint64 position)
{
    // Measure first, then pack into one piece of the arena.
    std::vector<TableValue> values;
    values.reserve(size_t(m_keys.size()));
    size_t bytes = sizeof(qint64);
    for (int field : std::as_const(m_keys)) {
        const TableValue value = rows.value(field);
        values.push_back(value);
        bytes += 1;
        switch (value.type) {
        case TableValue::Empty: break;
        case TableValue::Integer:
        case TableValue::Float: bytes += 8; break;
        case TableValue::Logical: bytes += 1; break;
        case TableValue::Date:
        case TableValue::Time:
        case TableValue::DateTime: bytes += sizeof(qint64) + sizeof(qint32); break;
        case TableValue::Text: bytes += sizeof(quint32) + size_t(value.text.size()) * 2; break;
        case TableValue::Bytes: bytes += sizeof(quint32) + size_t(value.bytes.size()); break;
        }
    }
    char *entry = room(bytes);
    char *p = entry;
    store(p, position);
    for (const TableValue &value : values) {
        switch (value.type) {
        case TableValue::Empty: store(p, quint8(EmptyRank)); break;
        case TableValue::Integer: store(p, quint8(IntegerRank)); store(p, qint64(value.integer)); break;
        case TableValue::Float: store(p, quint8(FloatRank)); store(p, value.number); break;
        case TableValue::Logical: store(p, quint8(LogicalRank)); store(p, quint8(value.logical)); break;
        case TableValue::Date:
        case TableValue::Time:
        case TableValue::DateTime: {
            // Times alone count from the first day of year 1.
            const QDate date = value.type == TableValue::Time ? QDate(1, 1, 1) : value.date;
            const QTime time = value.type == TableValue::Date ? QTime(0, 0) : value.time;
            store(p, quint8(MomentRank));
            store(p, qint64(date.toJulianDay()));
            store(p, qint32(time.msecsSinceStartOfDay()));
            break;
        }
        case TableValue::Text:
            store(p, quint8(TextRank));
            store(p, quint32(value.text.size()));
            std::memcpy(p, value.text.utf16(), size_t(value.text.size()) * 2);
            p += value.text.size() * 2;
            break;
        case TableValue::Bytes:
            store(p, quint8(BytesRank));
            store(p, quint32(value.bytes.size()));
            std::memcpy(p, value.bytes.data(), size_t(value.bytes.size()));
            p += value.bytes.size();
            break;
        }
    }
    m_entries.push_back(entry);
}

int TableIndex::compare(const char *a, const char *b) const
{
    a += sizeof(qint64);
    b += sizeof(qint64);
    for (qsizetype k = 0; k < m_keys.size(); ++k) {
        const quint8 ra = load<quint8>(a), rb = load<quint8>(b);
        if (sortRank(ra) != sortRank(rb)) return threeWay(sortRank(ra), sortRank(rb));
        int result = 0;
        switch (ra) {
        case EmptyRank:
            break;
        case IntegerRank:
        case FloatRank:
            if (ra == IntegerRank && rb == IntegerRank) {
                result = threeWay(load<qint64>(a), load<qint64>(b));
            } else {
                const double x = ra == IntegerRank ? double(load<qint64>(a)) : load<double>(a);
                const double y = rb == IntegerRank ? double(load<qint64>(b)) : load<double>(b);
                result = threeWay(x, y);
            }
            break;
        case LogicalRank:
            result = threeWay(load<quint8>(a), load<quint8>(b));
            break;
        case MomentRank: {
            const qint64 da = load<qint64>(a), db = load<qint64>(b);
            const qint32 ma = load<qint32>(a), mb = load<qint32>(b);
            result = da != db ? threeWay(da, db) : threeWay(ma, mb);
            break;
        }
        case TextRank: {
            const quint32 la = load<quint32>(a), lb = load<quint32>(b);
            const QStringView ta(reinterpret_cast<const QChar *>(a), la);
            const QStringView tb(reinterpret_cast<const QChar *>(b), lb);
            a += la * 2;
            b += lb * 2;
            result = m_collator.compare(ta, tb);
            break;
        }
        case BytesRank: {
            const quint32 la = load<quint32>(a), lb = load<quint32>(b);
            const int common = std::memcmp(a, b, std::min(la, lb));
            result = common != 0 ? threeWay(common, 0) : threeWay(la, lb);
            a += la;
            b += lb;
            break;
        }
        }
        if (result != 0) return result;
    }
    return 0;
}

void TableIndex::sort()
{
    std::stable_sort(m_entries.begin(), m_entries.end(),
                     [this](const char *a, const char *b) { return compare(a, b) < 0; });
}

qint64 TableIndex::position(qsizetype at) const
{
    const char *p = m_entries[size_t(at)];
    return load<qint64>(p);
}
