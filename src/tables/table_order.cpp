/*
 * Orders records by reducing each to a packed run of bytes, its position followed by its key
 * values, and sorting 32-bit references to these runs. add builds a run in a scratch buffer and
 * copies it into a block through room; sort finds runs with entry and ranks them with compare;
 * position reads the leading number back. compare has to read exactly what add wrote, in the same
 * sequence, so a change to the layout must be made in both. Runs stay where they were put, and
 * sorting moves the references alone.
 */
#include "tables/table_order.h"
#include "tables/moment_key.h"
#include "base/failure.h"
#include "text/text_codec.h"
#include <algorithm>
#include <cmath>
#include <cstring>

namespace TableOrder {

std::optional<QList<int>> fieldIndexes(const QList<TableField> &fields, const QString &names)
{
    QList<int> indexes;
    const QStringList parts = names.split(u';');
    for (const QString &part : parts) {
        const QString name = part.trimmed();
        // Empty parts are skipped, so "a;;b;" gives the same keys as "a;b". A name given twice is
        // kept twice.
        if (name.isEmpty()) continue;
        int found = -1;
        for (int i = 0; i < fields.size() && found < 0; ++i)
            if (fields.at(i).name.compare(name, Qt::CaseInsensitive) == 0) found = i;
        if (found < 0) return std::nullopt;
        indexes.append(found);
    }
    return indexes;
}

QCollator textCollator(const QLocale &locale)
{
    QCollator collator(locale);
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    return collator;
}

} // namespace TableOrder


namespace {
// A reference has 20 low bits of offset and 12 high bits of block number, which allows 4096 blocks
// of 1 MiB. For example, 0x00300010 is offset 16 in block 3.
constexpr int offsetBits = 20;
constexpr size_t blockSize = size_t(1) << offsetBits;
constexpr size_t mostBlocks = size_t(1) << (32 - offsetBits);

// How a key value is packed: a code byte, then its payload. Codes of one
// rank compare by value across codes.
enum Code : quint8 {
    EmptyCode,
    Integer32Code, // 4 bytes
    Integer64Code, // 8 bytes
    FloatCode,     // 8 bytes
    FalseCode,
    TrueCode,
    Moment32Code,  // day 4 bytes, millisecond of the day 4 bytes
    Moment64Code,  // day 8 bytes, millisecond 4 bytes
    TextCode,      // length, then the text's collation key
    BytesCode,     // length, then the bytes
};

int rankOf(quint8 code)
{
    switch (code) {
    case EmptyCode: return 0;
    case Integer32Code:
    case Integer64Code:
    case FloatCode: return 1;
    case FalseCode:
    case TrueCode: return 2;
    case Moment32Code:
    case Moment64Code: return 3;
    case TextCode: return 4;
    default: return 5;
    }
}

// Payloads follow each other without padding, so a value may start at any address and is copied
// out rather than read through a cast pointer. The cursor moves on, which makes the order of the
// calls part of the format.
template <typename T>
T load(const char *&p)
{
    T value;
    std::memcpy(&value, p, sizeof value);
    p += sizeof value;
    return value;
}

template <typename T>
void store(std::vector<char> &out, T value)
{
    const size_t at = out.size();
    out.resize(at + sizeof value);
    std::memcpy(out.data() + at, &value, sizeof value);
}

// Seven bits go into each byte, lowest first, and a set high bit says that another byte follows:
// 300 becomes AC 02. Small positions and lengths thus take a single byte.
void storeCount(std::vector<char> &out, quint64 value)
{
    while (value >= 0x80) {
        out.push_back(char(quint8(value) | 0x80));
        value >>= 7;
    }
    out.push_back(char(value));
}

quint64 loadCount(const char *&p)
{
    quint64 value = 0;
    for (int shift = 0;; shift += 7) {
        const quint8 byte = quint8(*p++);
        value |= quint64(byte & 0x7F) << shift;
        if (!(byte & 0x80)) return value;
    }
}

template <typename T>
int threeWay(T a, T b)
{
    return a < b ? -1 : (b < a ? 1 : 0);
}

// Numbers by value; a NaN after every other number, so that the order stays total.
int compareNumbers(double x, double y)
{
    const bool xNan = std::isnan(x), yNan = std::isnan(y);
    // Comparing the two flags puts a NaN after 5 and makes two NaNs equal. With a plain < a NaN
    // would seem equal to every number, which breaks the ordering std::sort relies on.
    if (xNan || yNan) return threeWay(xNan, yNan);
    return threeWay(x, y);
}

qint64 integerAt(quint8 code, const char *&p)
{
    return code == Integer32Code ? qint64(load<qint32>(p)) : load<qint64>(p);
}

} // namespace

TableIndex::TableIndex(QList<int> keyFields, const QLocale &locale) : m_keys(std::move(keyFields)), m_textKeys(locale)
{
}

TableIndex::~TableIndex() = default;

void TableIndex::reserve(qint64 records)
{
    // A count of -1 means unknown, and cast to size_t it would ask for an enormous reservation.
    if (records > 0) m_entries.reserve(size_t(records));
}

char *TableIndex::room(size_t bytes)
{
    // A run is never split: with 10 bytes left and 30 wanted, the 10 stay unused and a new block
    // begins.
    if (bytes > m_left) {
        if (m_blocks.size() == mostBlocks)
            throw Failure(QStringLiteral("The table is too large to be ordered by these fields"));
        // An entry larger than a block gets one of its own, and the next entry a new one.
        const size_t size = std::max(blockSize, bytes);
        m_blocks.push_back(std::make_unique_for_overwrite<char[]>(size));
        m_free = m_blocks.back().get();
        m_left = size;
    }
    char *at = m_free;
    m_free += bytes;
    m_left -= bytes;
    return at;
}

const char *TableIndex::entry(quint32 reference) const
{
    return m_blocks[reference >> offsetBits].get() + (reference & (blockSize - 1));
}

void TableIndex::add(TableRows &rows, qint64 position)
{
    // The buffer is a member so that its capacity is kept from one record to the next.
    std::vector<char> &out = m_packed;
    out.clear();
    storeCount(out, quint64(position));
    for (int field : std::as_const(m_keys)) {
        const TableValue value = rows.value(field);
        switch (value.type) {
        case TableValue::Empty:
            out.push_back(char(EmptyCode));
            break;
        case TableValue::Integer:
            // The cast gives the value back only if it fits 32 bits: 5 is stored in four bytes,
            // 2147483648 in eight.
            if (value.integer == qint32(value.integer)) {
                out.push_back(char(Integer32Code));
                store(out, qint32(value.integer));
            } else {
                out.push_back(char(Integer64Code));
                store(out, qint64(value.integer));
            }
            break;
        case TableValue::Float:
            out.push_back(char(FloatCode));
            store(out, value.number);
            break;
        case TableValue::Logical:
            out.push_back(char(value.logical ? TrueCode : FalseCode));
            break;
        case TableValue::Date:
        case TableValue::Time:
        case TableValue::DateTime: {
            const MomentKey moment = MomentKey::of(value);
            const qint64 day = moment.day;
            if (day == qint32(day)) {
                out.push_back(char(Moment32Code));
                store(out, qint32(day));
            } else {
                out.push_back(char(Moment64Code));
                store(out, day);
            }
            store(out, moment.millisecond);
            break;
        }
        case TableValue::Text: {
            const QByteArrayView key = m_textKeys.keyOf(value.text);
            out.push_back(char(TextCode));
            storeCount(out, quint64(key.size()));
            out.insert(out.end(), key.begin(), key.end());
            break;
        }
        case TableValue::Bytes: {
            out.push_back(char(BytesCode));
            storeCount(out, quint64(value.bytes.size()));
            out.insert(out.end(), value.bytes.begin(), value.bytes.end());
            break;
        }
        }
    }
    // The size is known only after packing. If room throws, no reference has been added and the
    // earlier entries are unchanged.
    char *at = room(out.size());
    std::memcpy(at, out.data(), out.size());
    // room hands out space from the newest block only, so the last block is the one that holds
    // this run. Each run has at least its position byte, so no two references are equal.
    const size_t block = m_blocks.size() - 1;
    const size_t offset = size_t(at - m_blocks.back().get());
    m_entries.push_back(quint32(block << offsetBits | offset));
}

int TableIndex::compare(const char *a, const char *b) const
{
    // The positions are read only to move both cursors to the first key; they take no part in the
    // comparison.
    loadCount(a);
    loadCount(b);
    for (qsizetype k = 0; k < m_keys.size(); ++k) {
        const quint8 ca = load<quint8>(a), cb = load<quint8>(b);
        const int ra = rankOf(ca), rb = rankOf(cb);
        // Returning here leaves the payloads unread, which is harmless because no later key is
        // looked at. When keys are equal, both cursors must have passed their payloads before the
        // next round.
        if (ra != rb) return threeWay(ra, rb);
        int result = 0;
        switch (ra) {
        case 0:
            break;
        case 1:
            // Two integers are compared as such, since as doubles 9007199254740992 and
            // 9007199254740993 would be equal.
            if (ca != FloatCode && cb != FloatCode) {
                result = threeWay(integerAt(ca, a), integerAt(cb, b));
            } else {
                const double x = ca == FloatCode ? load<double>(a) : double(integerAt(ca, a));
                const double y = cb == FloatCode ? load<double>(b) : double(integerAt(cb, b));
                result = compareNumbers(x, y);
            }
            break;
        case 2:
            // The codes themselves are compared, so false comes before true only as long as
            // FalseCode precedes TrueCode in the enum.
            result = threeWay(ca, cb);
            break;
        case 3: {
            // The days must be read before the milliseconds, as they were stored; the milliseconds
            // decide only between equal days.
            const qint64 da = ca == Moment32Code ? load<qint32>(a) : load<qint64>(a);
            const qint64 db = cb == Moment32Code ? load<qint32>(b) : load<qint64>(b);
            const qint32 ma = load<qint32>(a), mb = load<qint32>(b);
            result = da != db ? threeWay(da, db) : threeWay(ma, mb);
            break;
        }
        case 4: {
            const qsizetype la = qsizetype(loadCount(a)), lb = qsizetype(loadCount(b));
            result = TextCollationKeys::compare(QByteArrayView(a, la), QByteArrayView(b, lb));
            a += la;
            b += lb;
            break;
        }
        default: {
            const size_t la = size_t(loadCount(a)), lb = size_t(loadCount(b));
            // The shared length is compared first, as unsigned bytes, and then the shorter value
            // wins: 01 02 comes before 01 02 00.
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

bool TableIndex::sort(const std::function<bool()> &stopRequested)
{
    // std::sort offers no way to end early, so the comparison throws this local type to get out,
    // and it is caught just below.
    struct Stopped {};
    constexpr int comparisonsBetweenChecks = 4096;
    int untilCheck = comparisonsBetweenChecks;
    try {
        // References grow with every record added, so they settle ties in the table's order.
        std::sort(m_entries.begin(), m_entries.end(), [&](quint32 a, quint32 b) {
            // The counter is captured by reference, so copies of the comparison made inside
            // std::sort share one count. Without a callback it is not touched.
            if (stopRequested && --untilCheck == 0) {
                untilCheck = comparisonsBetweenChecks;
                if (stopRequested()) throw Stopped{};
            }
            const int result = compare(entry(a), entry(b));
            return result != 0 ? result < 0 : a < b;
        });
    } catch (const Stopped &) {
        return false;
    }
    return true;
}

// Here at is a rank in the current order of the entries and must be below size(); it is not
// checked. The position leads the run, so no key has to be decoded to reach it.
qint64 TableIndex::position(qsizetype at) const
{
    const char *p = entry(m_entries[size_t(at)]);
    return qint64(loadCount(p));
}
