#pragma once
// Writes small Paradox tables (.DB, with a .MB file for long memos) for tests
// and benchmarks: one 2 KB header, 2 KB data blocks filled in order.
#include <QByteArray>
#include <QDate>
#include <QFile>
#include <QList>
#include <QTime>
#include <QVariant>
#include <QtEndian>
#include <cstring>

namespace ParadoxWrite {
enum Type : quint8 {
    Alpha = 0x01, Date = 0x02, Short = 0x03, Long = 0x04, Currency = 0x05, Number = 0x06, Logical = 0x09,
    Memo = 0x0C, FormattedMemo = 0x0E, Graphic = 0x10, Time = 0x14, Timestamp = 0x15, AutoInc = 0x16, Bcd = 0x17,
    Bytes = 0x18,
};
// Where memos too long for their record go in the .MB file.
enum class MemoBlocks { SubAllocated, SingleBlock };
} // namespace ParadoxWrite

// A column as its descriptor says: BCD columns give their digits after the
// point as length (and take 17 bytes in a record).
struct ParadoxColumn {
    QByteArray name;
    quint8 type;
    int length;
    int recordLength() const { return type == ParadoxWrite::Bcd ? 17 : length; }
};

// One value a column: text and memos as bytes, numbers as numbers, dates and
// times as QDate and QTime, timestamps as milliseconds (a double), BCD values
// as their digits ("-12.5"); a null QVariant stays empty.
using ParadoxRow = QList<QVariant>;

namespace ParadoxWrite {

inline void putDouble(char *at, double value)
{
    quint64 bits;
    std::memcpy(&bits, &value, sizeof bits);
    bits = (bits & 0x8000000000000000ull) ? ~bits : bits | 0x8000000000000000ull;
    qToBigEndian<quint64>(bits, at);
}

inline void putLong(char *at, qint32 value) { qToBigEndian<quint32>(quint32(value) ^ 0x80000000u, at); }
inline void putShort(char *at, qint16 value) { qToBigEndian<quint16>(quint16(quint16(value) ^ 0x8000u), at); }

inline void putBcd(char *at, int decimals, const QByteArray &digits)
{
    const bool negative = digits.startsWith('-');
    QByteArray whole = digits.mid(negative ? 1 : 0);
    QByteArray fraction;
    if (const qsizetype point = whole.indexOf('.'); point >= 0) {
        fraction = whole.mid(point + 1);
        whole.truncate(point);
    }
    fraction = fraction.leftJustified(decimals, '0', true);
    const QByteArray all = whole.rightJustified(32 - decimals, '0') + fraction;
    at[0] = char((negative ? 0x00 : 0x80) | decimals);
    for (int i = 0; i < 32; ++i) {
        int nibble = all[i] - '0';
        if (negative) nibble ^= 0x0F;
        char &byte = at[1 + i / 2];
        byte = char((i % 2) ? (quint8(byte) & 0xF0) | nibble : nibble << 4);
    }
}

// The .MB file being built: chunk 0 is its header.
class MemoFile {
public:
    explicit MemoFile(MemoBlocks blocks) : m_blocks(blocks), m_bytes(4096, '\0') {}
    bool isEmpty() const { return m_bytes.size() == 4096; }
    const QByteArray &bytes() const { return m_bytes; }

    // Stores a memo; its blob pointer.
    quint32 add(const QByteArray &memo)
    {
        if (m_blocks == MemoBlocks::SingleBlock) {
            const qsizetype start = m_bytes.size();
            const int chunks = int((9 + memo.size() + 4095) / 4096);
            m_bytes.append(QByteArray(qsizetype(chunks) * 4096, '\0'));
            char *block = m_bytes.data() + start;
            block[0] = 2;
            qToLittleEndian<quint16>(quint16(chunks), block + 1);
            qToLittleEndian<quint32>(quint32(memo.size()), block + 3);
            std::memcpy(block + 9, memo.constData(), size_t(memo.size()));
            return quint32(start) | 0xFF;
        }
        const int units = int((memo.size() + 15) / 16);
        if (m_subBlock == 0 || m_nextIndex == 64 || m_nextUnit + units > 256) {
            m_subBlock = m_bytes.size();
            m_bytes.append(QByteArray(4096, '\0'));
            m_bytes[m_subBlock] = 3;
            qToLittleEndian<quint16>(1, m_bytes.data() + m_subBlock + 1);
            m_nextIndex = 0;
            m_nextUnit = (12 + 5 * 64 + 15) / 16;
        }
        char *block = m_bytes.data() + m_subBlock;
        char *entry = block + 12 + 5 * m_nextIndex;
        entry[0] = char(m_nextUnit);
        entry[1] = char(units);
        entry[4] = char(memo.size() % 16);
        std::memcpy(block + m_nextUnit * 16, memo.constData(), size_t(memo.size()));
        m_nextUnit += units;
        return quint32(m_subBlock) | quint32(m_nextIndex++);
    }

private:
    MemoBlocks m_blocks;
    QByteArray m_bytes;
    qsizetype m_subBlock = 0;
    int m_nextIndex = 0;
    int m_nextUnit = 0;
};

inline void putValue(char *at, const ParadoxColumn &column, const QVariant &value, MemoFile &memos)
{
    switch (column.type) {
    case Alpha: {
        const QByteArray text = value.toByteArray();
        std::memcpy(at, text.constData(), size_t(qMin<qsizetype>(text.size(), column.length)));
        break;
    }
    case Short: putShort(at, qint16(value.toInt())); break;
    case Long:
    case AutoInc: putLong(at, value.toInt()); break;
    case Currency:
    case Number:
    case Timestamp: putDouble(at, value.toDouble()); break;
    case Logical: at[0] = char(value.toBool() ? 0x81 : 0x80); break;
    case Date: putLong(at, qint32(value.toDate().toJulianDay() - 1721425)); break;
    case Time: putLong(at, value.toTime().msecsSinceStartOfDay()); break;
    case Bcd: putBcd(at, column.length, value.toByteArray()); break;
    case Memo:
    case FormattedMemo:
    case Graphic: {
        const QByteArray memo = value.toByteArray();
        const int leader = column.length - 10;
        std::memcpy(at, memo.constData(), size_t(qMin<qsizetype>(memo.size(), leader)));
        if (memo.size() > leader) qToLittleEndian<quint32>(memos.add(memo), at + leader);
        qToLittleEndian<quint32>(quint32(memo.size()), at + leader + 4);
        break;
    }
    default: {
        const QByteArray bytes = value.toByteArray();
        std::memcpy(at, bytes.constData(), size_t(qMin<qsizetype>(bytes.size(), column.length)));
    }
    }
}

inline void writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(bytes) != bytes.size())
        qFatal("cannot write %s", qPrintable(path));
}

} // namespace ParadoxWrite

// Writes the table at path (and its .MB file beside it, named with the
// extension's case, when a memo is too long for its record). Files before
// version 5 keep their field descriptors at 0x58 and no code page; before
// version 0x0C the table name before the field names takes 79 bytes.
inline void writeParadoxTable(const QString &path, int codePage, const QList<ParadoxColumn> &columns,
                              const QList<ParadoxRow> &rows,
                              ParadoxWrite::MemoBlocks memoBlocks = ParadoxWrite::MemoBlocks::SubAllocated,
                              int version = 0x0C)
{
    using namespace ParadoxWrite;
    constexpr int headerSize = 2048;
    constexpr int blockSize = 2048;
    int recordSize = 0;
    for (const ParadoxColumn &column : columns) recordSize += column.recordLength();
    const int perBlock = (blockSize - 6) / recordSize;
    const int blocks = int((rows.size() + perBlock - 1) / perBlock);

    QByteArray bytes(headerSize + qsizetype(blocks) * blockSize, '\0');
    char *head = bytes.data();
    qToLittleEndian<quint16>(quint16(recordSize), head);
    qToLittleEndian<quint16>(headerSize, head + 2);
    head[4] = 2;                 // a table without a primary key
    head[5] = blockSize / 1024;
    qToLittleEndian<quint32>(quint32(rows.size()), head + 6);
    qToLittleEndian<quint16>(quint16(blocks), head + 0x0A);
    qToLittleEndian<quint16>(quint16(blocks), head + 0x0C);
    qToLittleEndian<quint16>(blocks ? 1 : 0, head + 0x0E);
    qToLittleEndian<quint16>(quint16(blocks), head + 0x10);
    qToLittleEndian<quint16>(quint16(columns.size()), head + 0x21);
    head[0x39] = char(version);
    if (version >= 5) qToLittleEndian<quint16>(quint16(codePage), head + 0x6A);
    int at = version >= 5 ? 0x78 : 0x58;
    for (const ParadoxColumn &column : columns) {
        head[at++] = char(column.type);
        head[at++] = char(column.length);
    }
    at += 4 + 4 * int(columns.size()) + (version >= 0x0C ? 261 : 79);
    for (const ParadoxColumn &column : columns) {
        std::memcpy(head + at, column.name.constData(), size_t(column.name.size()));
        at += int(column.name.size()) + 1;
    }
    if (at > headerSize) qFatal("too many columns for a test table");

    MemoFile memos(memoBlocks);
    for (int block = 0; block < blocks; ++block) {
        char *start = bytes.data() + headerSize + qsizetype(block) * blockSize;
        const int first = block * perBlock;
        const int count = int(qMin<qsizetype>(perBlock, rows.size() - first));
        qToLittleEndian<quint16>(quint16(block + 1 < blocks ? block + 2 : 0), start);
        qToLittleEndian<quint16>(quint16(block), start + 2);
        qToLittleEndian<qint16>(qint16((count - 1) * recordSize), start + 4);
        for (int r = 0; r < count; ++r) {
            char *record = start + 6 + r * recordSize;
            const ParadoxRow &row = rows.at(first + r);
            for (int c = 0; c < columns.size(); ++c) {
                if (!row.value(c).isNull()) putValue(record, columns[c], row.value(c), memos);
                record += columns[c].recordLength();
            }
        }
    }
    writeFile(path, bytes);
    const QString memoPath = path.left(path.size() - 2) + (path.endsWith(QStringLiteral("DB")) ? "MB" : "mb");
    QFile::remove(memoPath);
    if (!memos.isEmpty()) writeFile(memoPath, memos.bytes());
}

// A large table for benchmarks: the header of writeParadoxTable, then count
// records of recordSize bytes appended block by block, fill(i, record)
// writing record i, so that no list of every record's values is held.
template <typename Fill>
inline void writeLargeParadoxTable(const QString &path, int codePage, const QList<ParadoxColumn> &columns, int count,
                                   Fill fill)
{
    writeParadoxTable(path, codePage, columns, {});
    int recordSize = 0;
    for (const ParadoxColumn &column : columns) recordSize += column.recordLength();
    constexpr int blockSize = 2048;
    const int perBlock = (blockSize - 6) / recordSize;
    const int blocks = (count + perBlock - 1) / perBlock;
    QByteArray data(qsizetype(blocks) * blockSize, '\0');
    for (int block = 0; block < blocks; ++block) {
        char *at = data.data() + qsizetype(block) * blockSize;
        const int first = block * perBlock;
        const int inBlock = qMin(perBlock, count - first);
        qToLittleEndian<quint16>(quint16(block + 1 < blocks ? block + 2 : 0), at);
        qToLittleEndian<quint16>(quint16(block), at + 2);
        qToLittleEndian<qint16>(qint16((inBlock - 1) * recordSize), at + 4);
        for (int i = 0; i < inBlock; ++i) fill(first + i, at + 6 + i * recordSize);
    }

    QFile table(path);
    if (!table.open(QIODevice::ReadWrite)) qFatal("cannot write %s", qPrintable(path));
    QByteArray header = table.read(2048);
    qToLittleEndian<quint32>(quint32(count), header.data() + 6);
    for (int at : {0x0A, 0x0C, 0x10}) qToLittleEndian<quint16>(quint16(blocks), header.data() + at);
    qToLittleEndian<quint16>(1, header.data() + 0x0E);
    table.seek(0);
    table.write(header);
    table.write(data);
}
