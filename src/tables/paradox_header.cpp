/*
 * Fills a ParadoxHeader from the first bytes of a table file and throws Failure when its parts
 * contradict each other or the file. Control runs one way: readParadoxHeader takes the fixed
 * fields, tests sizes and keys, then hands the whole header to readFields and the filled structure
 * to checkBlocks. The order matters, because both helpers rely on sizes tested before them, and
 * checkBlocks divides by the record size.
 */
#include "tables/paradox_header.h"
#include "base/failure.h"
#include <QtEndian>

namespace {

// A file version from which data files carry the extended header, with the
// code page and field descriptors at 0x78.
constexpr int extendedHeaderVersion = 5;
// A file version from which the table name before the field names takes 261 bytes, not 79.
constexpr int longTableNameVersion = 0x0C;
// Bytes read first, enough for the fixed fields and the code page; the whole header is read once
// its size is known.
constexpr int headerRead = 0x78;

[[noreturn]] void damaged(const QString &path, const QString &detail)
{
    throw Failure(paradoxDamage(path, detail));
}

// The bytes a field of a type takes; BCD fields keep their digits after the
// point in the descriptor's size and always take 17 bytes.
void sizeField(ParadoxField &field, int storedSize)
{
    // A BCD descriptor with 2 in its size byte gives 2 decimals and 17 bytes; with any other type,
    // 2 means 2 bytes.
    if (field.type == ParadoxType::Bcd) {
        field.decimals = storedSize;
        field.length = 17;
    } else {
        field.length = storedSize;
    }
}

void readFields(const QString &path, const QByteArray &header, int version, quint16 fieldCount, ParadoxHeader &out)
{
    // With version 12 and 3 fields the names start at 120 + 6 + 4 + 12 + 261 = 403.
    const qint64 descriptors = version >= extendedHeaderVersion ? 0x78 : 0x58;
    const qint64 tableNameSize = version >= longTableNameVersion ? 261 : 79;
    // Descriptors, the table name's pointer, one name pointer a field, the table name.
    const qint64 namesStart = descriptors + 2 * qint64(fieldCount) + 4 + 4 * qint64(fieldCount) + tableNameSize;
    // This also keeps the descriptor reads in the loop inside the header, since the descriptors
    // end before namesStart.
    if (namesStart > header.size()) damaged(path, QStringLiteral("the header is damaged"));
    qint64 nameAt = namesStart;
    int offset = 0;
    for (int i = 0; i < fieldCount; ++i) {
        ParadoxField field;
        field.type = quint8(header[descriptors + 2 * i]);
        sizeField(field, quint8(header[descriptors + 2 * i + 1]));
        // A BCD field never fails here, even with no decimals, because its length is fixed.
        if (field.length == 0) damaged(path, QStringLiteral("the field list is damaged"));
        const qsizetype nul = header.indexOf('\0', nameAt);
        if (nul < 0) damaged(path, QStringLiteral("the field names are cut short"));
        field.name = header.mid(nameAt, nul - nameAt);
        nameAt = nul + 1;
        // Fields lie end to end in descriptor order, so each starts where the previous lengths add
        // up to.
        field.offset = offset;
        offset += field.length;
        out.fields.append(field);
    }
    if (offset > out.recordSize) damaged(path, QStringLiteral("the fields do not fit in a record"));
}

// Walks the chain of data blocks through their own headers only.
void checkBlocks(const QString &path, QFile &file, const ParadoxHeader &header)
{
    const qint64 fileSize = file.size();
    quint64 records = 0;
    quint16 block = header.firstBlock;
    for (int visited = 0; block != 0; ++visited) {
        // The visit count stops a chain that loops back on itself: without repeats it cannot visit
        // more blocks than the file has.
        if (visited >= header.fileBlocks || block > header.fileBlocks)
            damaged(path, QStringLiteral("the data blocks are damaged"));
        const qint64 start = header.blockStart(block);
        if (start + 6 > fileSize) damaged(path, QStringLiteral("the file is cut short"));
        char blockHead[6];
        if (!file.seek(start) || file.read(blockHead, 6) != 6) damaged(path, QStringLiteral("the file is cut short"));
        // Bytes 4 and 5 give the last record's offset from the end of the 6-byte block head; a
        // negative value means a block without records.
        const qint16 lastRecord = qFromLittleEndian<qint16>(blockHead + 4);
        if (lastRecord >= 0) {
            if (lastRecord + 6 + header.recordSize > header.blockSize)
                damaged(path, QStringLiteral("the data blocks are damaged"));
            // Only the records must lie inside the file, so a final block shorter than blockSize
            // is accepted.
            if (start + 6 + lastRecord + header.recordSize > fileSize)
                damaged(path, QStringLiteral("the file is cut short"));
            // With 100-byte records, a last record at 300 means 300 / 100 + 1 = 4 records.
            records += quint64(lastRecord / header.recordSize + 1);
            if (records > header.recordCount) break;
        }
        block = qFromLittleEndian<quint16>(blockHead);
    }
    // A table with no blocks passes only if its header counts no records.
    if (records != header.recordCount)
        damaged(path, QStringLiteral("it holds %1 of its %2 records").arg(records).arg(header.recordCount));
}

} // namespace

QString paradoxDamage(const QString &path, const QString &detail)
{
    return QStringLiteral("Cannot read Paradox table \"%1\". It is damaged: %2").arg(path, detail);
}

ParadoxHeader readParadoxHeader(const QString &path, QFile &file)
{
    const qint64 fileSize = file.size();
    if (!file.seek(0)) damaged(path, QStringLiteral("the header is cut short"));
    const QByteArray head = file.read(headerRead);
    // 0x3A bytes reach just past the version at 0x39, the last field read whatever the version.
    if (head.size() < 0x3A) damaged(path, QStringLiteral("the header is cut short"));
    const char *data = head.constData();
    ParadoxHeader out;
    out.recordSize = qFromLittleEndian<quint16>(data);
    out.headerSize = qFromLittleEndian<quint16>(data + 2);
    // The size is stored in kilobytes, so 4 gives 4096; without the cast to quint8, a byte above
    // 127 could turn negative.
    out.blockSize = qint64(quint8(data[5])) * 1024;
    out.recordCount = qFromLittleEndian<quint32>(data + 6);
    out.fileBlocks = qFromLittleEndian<quint16>(data + 0x0C);
    out.firstBlock = qFromLittleEndian<quint16>(data + 0x0E);
    const quint16 fieldCount = qFromLittleEndian<quint16>(data + 0x21);
    const int version = quint8(data[0x39]);
    // A block must have room for its 6-byte head and at least one record.
    if (out.recordSize == 0 || out.blockSize < 6 + qint64(out.recordSize))
        damaged(path, QStringLiteral("the header is damaged"));

    // An open table carries 0 or FF00FF00 where a protected one keeps its key.
    const quint32 key1 = qFromLittleEndian<quint32>(data + 0x25);
    const quint32 key2 = version >= extendedHeaderVersion && head.size() >= 0x60 ? qFromLittleEndian<quint32>(data + 0x5C) : 0;
    if ((key1 != 0 && key1 != 0xFF00FF00u) || (key2 != 0 && key2 != 0xFF00FF00u))
        throw Failure(QStringLiteral("Cannot read Paradox table \"%1\". It is protected by a password").arg(path));

    // A header smaller than the bytes already taken from it would put data blocks on top of the
    // fixed fields.
    if (out.headerSize > fileSize || out.headerSize < head.size() || fieldCount == 0)
        damaged(path, QStringLiteral("the header is damaged"));
    if (version >= extendedHeaderVersion) {
        const quint16 codePage = qFromLittleEndian<quint16>(data + 0x6A);
        if (codePage > 0) out.codePage = codePage;
    }
    if (!file.seek(0)) damaged(path, QStringLiteral("the header is cut short"));
    const QByteArray header = file.read(out.headerSize);
    if (header.size() != out.headerSize) damaged(path, QStringLiteral("the header is cut short"));
    readFields(path, header, version, fieldCount, out);
    checkBlocks(path, file, out);
    return out;
}
