/*
 * Turns a .dbf file and its memo file into rows of typed values. The DbfRows constructor has
 * readHeader work out where the fields lie and which flag bits they use. Then next() walks forward
 * through a chunk buffer, skipping deleted records, while seek() jumps to one record, taking it
 * from the read-ahead store if readAhead() put it there. Both leave m_record pointing at raw
 * bytes, which value() cuts into fields and valueOf() converts. Those bytes belong to a buffer
 * that the next move may refill, so a record's values are read before moving on. Memo fields hold
 * a block number, which MemoFile resolves.
 */
#include "text/text_list_file.h"
#include "tables/code_page.h"
#include "tables/record_read_ahead.h"
#include "tables/table_readers.h"
#include "tables/single_table_reader.h"
#include "base/failure.h"
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QtEndian>
#include <charconv>
#include <memory>
#include <optional>
#include <vector>

// dBASE III/IV, FoxPro 2.x and Visual FoxPro tables with their memo files.
// Every offset and length read from a file is checked against its size.

namespace {

// Throws on every call, so code after a guard that calls it can rely on the guarded condition
// without an else branch.
[[noreturn]] void damaged(const QString &path, const QString &detail)
{
    throw Failure(QStringLiteral("File \"%1\" is damaged: %2").arg(path, detail));
}

bool isVisualFoxPro(unsigned char version)
{
    return version == 0x30 || version == 0x31 || version == 0x32;
}

// Decides which memo extension MemoFile looks for first; the memo format then follows from the
// extension that was found.
bool isFoxPro(unsigned char version)
{
    return isVisualFoxPro(version) || version == 0xF5 || version == 0xFB || version == 0xE5;
}

// Fixed-width fields are padded with spaces or NULs, so both are cut from the end. The result is a
// view into the caller's bytes, not a copy.
QByteArrayView trimmedRight(QByteArrayView bytes)
{
    qsizetype end = bytes.size();
    while (end > 0 && (bytes[end - 1] == ' ' || bytes[end - 1] == '\0')) --end;
    return bytes.first(end);
}

// Numbers are usually stored right-aligned, so leading spaces go too: "   42" gives "42". Bytes
// that are all padding give an empty view.
QByteArrayView trimmed(QByteArrayView bytes)
{
    bytes = trimmedRight(bytes);
    qsizetype start = 0;
    while (start < bytes.size() && bytes[start] == ' ') ++start;
    return bytes.sliced(start);
}

// The memo file beside a table, opened when a record first refers to it.
class MemoFile {
public:
    MemoFile(const QString &tablePath, unsigned char version) : m_tablePath(tablePath), m_version(version) {}

    // The bytes of the memo in the given block; throws when the file is
    // missing or the block lies outside it.
    void open()
    {
        // DbfRows calls this from its constructor so that load()'s failures surface early. memo()
        // makes the same test and therefore also works without a call to open().
        if (!m_loaded) load();
    }

    QByteArray memo(quint32 block)
    {
        if (!m_loaded) load();
        const qint64 size = m_bytes.size();
        // The product is taken in 64 bits because a large block number times the block size can
        // overflow 32. With 64-byte blocks, block 8 starts at byte 512.
        const qint64 start = qint64(block) * m_blockSize;
        if (start >= size) damaged(m_path, QStringLiteral("memo block %1 lies outside the file").arg(block));
        const char *data = m_bytes.constData();
        if (m_foxPro) {
            if (start + 8 > size) damaged(m_path, QStringLiteral("memo block %1 is cut short").arg(block));
            // A FoxPro memo has an 8-byte header whose second half is the big-endian length,
            // header not counted. It is compared with the bytes left after the header, so the
            // mid() below gets its full length.
            const quint32 length = qFromBigEndian<quint32>(data + start + 4);
            if (qint64(length) > size - start - 8)
                damaged(m_path, QStringLiteral("memo block %1 is cut short").arg(block));
            return m_bytes.mid(start + 8, length);
        }
        // dBASE IV starts a memo with FF FF 08 00 and a length. A block without that mark is read
        // as dBASE III text further down.
        if (start + 8 <= size && quint8(data[start]) == 0xFF && quint8(data[start + 1]) == 0xFF
            && data[start + 2] == 0x08 && data[start + 3] == 0x00) {
            const quint32 length = qFromLittleEndian<quint32>(data + start + 4); // header included
            // A stored length of 20 means 12 bytes of content. Values below 8 are refused because
            // length - 8 is unsigned and would wrap to a huge count.
            if (length < 8 || qint64(length) > size - start)
                damaged(m_path, QStringLiteral("memo block %1 is cut short").arg(block));
            return m_bytes.mid(start + 8, length - 8);
        }
        // dBASE III text carries no length: it runs across blocks up to the 1A end mark, or to the
        // end of the file when there is no mark.
        qsizetype end = m_bytes.indexOf('\x1a', start);
        if (end < 0) end = size;
        return m_bytes.mid(start, end - start);
    }

private:
    void load()
    {
        m_loaded = true;
        const QFileInfo table(m_tablePath);
        const QString base = table.completeBaseName();
        // Both extensions are tried for either family, the usual one first. The first entry is
        // also the name given in the error when neither exists.
        const QStringList wanted = isFoxPro(m_version)
            ? QStringList{base + QStringLiteral(".fpt"), base + QStringLiteral(".dbt")}
            : QStringList{base + QStringLiteral(".dbt"), base + QStringLiteral(".fpt")};
        const QStringList present = table.dir().entryList(QDir::Files | QDir::Hidden);
        for (const QString &name : wanted) {
            if (!m_path.isEmpty()) break;
            // An exact spelling wins over one that differs in case. The second pass matters on
            // case-sensitive file systems, where ORDERS.DBF may sit beside orders.dbt.
            if (present.contains(name)) m_path = table.dir().filePath(name);
            for (const QString &entry : present)
                if (m_path.isEmpty() && entry.compare(name, Qt::CaseInsensitive) == 0)
                    m_path = table.dir().filePath(entry);
        }
        if (m_path.isEmpty())
            throw Failure(QStringLiteral("Cannot find the memo file \"%1\" beside \"%2\"").arg(wanted.first(), m_tablePath));
        m_bytes = TextListFile::readBytes(m_path);
        // The extension, not the table version, selects the memo layout, so a FoxPro table that
        // has just a .dbt beside it is read by the dBASE rules.
        m_foxPro = m_path.endsWith(QStringLiteral(".fpt"), Qt::CaseInsensitive);
        if (m_bytes.size() < 512) damaged(m_path, QStringLiteral("the memo header is cut short"));
        if (m_foxPro) {
            // FoxPro stores the block size big-endian, unlike the numbers in the table header. A
            // size of zero would put every block at offset 0, inside the memo header.
            m_blockSize = qFromBigEndian<quint16>(m_bytes.constData() + 6);
            if (m_blockSize == 0) damaged(m_path, QStringLiteral("the memo block size is zero"));
        } else {
            const quint16 stated = qFromLittleEndian<quint16>(m_bytes.constData() + 20);
            // Version 0x83 has fixed 512-byte blocks, so whatever its header holds at this place
            // is ignored. Other versions fall back to 512 when the stated size is zero.
            m_blockSize = (m_version == 0x83 || stated == 0) ? 512 : stated;
        }
    }

    QString m_tablePath;
    unsigned char m_version;
    bool m_loaded = false;
    bool m_foxPro = false;
    QString m_path;
    QByteArray m_bytes;
    quint32 m_blockSize = 512;
};

struct DbfField {
    QString name;
    char type = 'C';
    // Counted from the start of the record, whose byte 0 is the deletion mark, so the first field
    // has offset 1.
    int offset = 0;
    int length = 0;
    int decimals = 0;
    bool hidden = false;
    // Bit numbers within the null flags field; -1 means the field has no such bit.
    int nullBit = -1;
    int lengthBit = -1;
    TableField::Kind kind = TableField::Text;
};

struct DbfHeader {
    unsigned char version = 0;
    quint32 recordCount = 0;
    quint16 headerLength = 0;
    quint16 recordLength = 0;
    int codePage = 1251;
    // Hidden fields are kept here too, because they take up bytes in the record and one of them
    // may hold the null flags. Indexes into this list are therefore not the column indexes that
    // value() takes.
    QList<DbfField> fields;
    int nullFlagsField = -1;
};

TableField::Kind kindOf(const DbfField &field, unsigned char version)
{
    switch (field.type) {
    case 'N':
    case 'F':
        // N without decimals is an integer column, while F stays a float even with no decimals.
        // valueOf still returns a float for an N value that does not parse as a whole number.
        return field.decimals == 0 && field.type == 'N' ? TableField::Integer : TableField::Float;
    case 'I': return TableField::Integer;
    case 'Y': return TableField::Float;
    // The letter B has two meanings: an 8-byte double in Visual FoxPro, and a reference to binary
    // memo data elsewhere. valueOf tells them apart by the kind chosen here.
    case 'B': return isVisualFoxPro(version) && field.length == 8 ? TableField::Float : TableField::Binary;
    case 'D': return TableField::Date;
    case 'T': return TableField::DateTime;
    case 'L': return TableField::Logical;
    case 'M': return TableField::Memo;
    case 'C':
    case 'V': return TableField::Text;
    default: return TableField::Binary;
    }
}

DbfHeader readHeader(const QString &path, const QByteArray &bytes)
{
    if (bytes.size() < 32) damaged(path, QStringLiteral("the header is cut short"));
    const char *data = bytes.constData();
    DbfHeader header;
    header.version = quint8(data[0]);
    if ((header.version & 0x07) == 0x04)
        throw Failure(QStringLiteral("File \"%1\" is a dBASE 7 table, which cannot be read").arg(path));
    header.recordCount = qFromLittleEndian<quint32>(data + 4);
    header.headerLength = qFromLittleEndian<quint16>(data + 8);
    header.recordLength = qFromLittleEndian<quint16>(data + 10);
    header.codePage = CodePage::fromDbfLanguageDriver(quint8(data[29]));
    // The caller reads no further than the stated header length, so a shorter buffer means the
    // file ended early. The descriptor loop relies on this check to stay inside the buffer.
    if (header.headerLength > bytes.size()) damaged(path, QStringLiteral("the header is cut short"));
    // DbfRows divides by the record length to count records and size its chunks, so zero has to be
    // stopped here.
    if (header.recordLength < 1) damaged(path, QStringLiteral("the record length is zero"));

    const CodePage codePage(header.codePage);
    int offset = 1; // after the deletion mark
    int nullBits = 0;
    // Descriptors are 32 bytes each and end at a carriage return. Stopping there matters for
    // Visual FoxPro, whose header goes on after the mark with data that is not a descriptor.
    for (qsizetype at = 32; at + 32 <= header.headerLength && data[at] != '\r'; at += 32) {
        const char *descriptor = data + at;
        DbfField field;
        QByteArrayView name(descriptor, 11);
        // The name ends at its first NUL; bytes after it in the 11-byte slot can be leftovers and
        // must not reach the decoder.
        const qsizetype nul = name.indexOf('\0');
        if (nul >= 0) name = name.first(nul);
        field.name = codePage.decode(trimmedRight(name));
        field.type = char(QChar::toUpper(uint(quint8(descriptor[11]))));
        field.length = quint8(descriptor[16]);
        field.decimals = quint8(descriptor[17]);
        const quint8 flags = quint8(descriptor[18]);
        if (field.type == 'C' && field.decimals > 0) { // long character fields
            // The decimals byte serves as the high byte of the length: length 44 with decimals 1
            // gives 300. This has to come before the offset is advanced, or the fields that follow
            // would be misplaced.
            field.length += field.decimals * 256;
            field.decimals = 0;
        }
        field.offset = offset;
        offset += field.length;
        field.kind = kindOf(field, header.version);
        field.hidden = field.type == '0' || (isVisualFoxPro(header.version) && (flags & 0x01));
        if (!field.hidden) {
            // Flag bits are handed out in field order, the length bit before the null bit. If the
            // first field is a nullable V it gets bits 0 and 1, and a nullable C after it gets bit
            // 2. Changing this order would make value() test the wrong bits.
            if (field.type == 'V' || field.type == 'Q') field.lengthBit = nullBits++;
            if (isVisualFoxPro(header.version) && (flags & 0x02)) field.nullBit = nullBits++;
        } else if (field.type == '0') {
            header.nullFlagsField = int(header.fields.size());
        }
        header.fields.append(field);
    }
    // The running offset includes the deletion mark. A record longer than its fields is accepted,
    // a shorter one is not, so value() can cut a field out of a record without checking bounds.
    if (offset > header.recordLength)
        damaged(path, QStringLiteral("the fields are longer than the record"));
    bool anyShown = false;
    for (const DbfField &field : std::as_const(header.fields)) anyShown = anyShown || !field.hidden;
    if (!anyShown) damaged(path, QStringLiteral("the table has no fields"));
    // One flags byte covers eight bits, so nine assigned bits need a field of two bytes.
    if (header.nullFlagsField >= 0 && header.fields.at(header.nullFlagsField).length * 8 < nullBits)
        damaged(path, QStringLiteral("the null flags are too short"));
    return header;
}

// A date stored as eight digits, year, month and day.
QDate dateOf(QByteArrayView text)
{
    // Gives an invalid date for a wrong length or a non-digit. An impossible date such as 20230230
    // passes the digit test but comes out invalid from QDate, so callers check isValid().
    if (text.size() != 8) return {};
    int digits[8];
    for (int i = 0; i < 8; ++i) {
        if (text[i] < '0' || text[i] > '9') return {};
        digits[i] = text[i] - '0';
    }
    const int year = digits[0] * 1000 + digits[1] * 100 + digits[2] * 10 + digits[3];
    return QDate(year, digits[4] * 10 + digits[5], digits[6] * 10 + digits[7]);
}

std::optional<quint32> memoBlock(QByteArrayView raw)
{
    // A 4-byte reference is a little-endian number; other widths hold decimal digits padded with
    // spaces, so "        12" is block 12. Zero, blanks and unreadable digits mean there is no
    // memo.
    if (raw.size() == 4) {
        const quint32 block = qFromLittleEndian<quint32>(raw.data());
        return block ? std::optional<quint32>(block) : std::nullopt;
    }
    const QByteArrayView digits = trimmed(raw);
    if (digits.isEmpty()) return std::nullopt;
    bool ok = false;
    const quint32 block = QByteArray(digits.data(), digits.size()).toUInt(&ok);
    return ok && block ? std::optional<quint32>(block) : std::nullopt;
}

// The records of a table, read from the file a chunk of records at a time.
class DbfRows : public TableRows {
public:
    DbfRows(const QString &path) : m_path(path), m_file(path)
    {
        if (!m_file.open(QIODevice::ReadOnly))
            throw Failure(QStringLiteral("Cannot open file \"%1\". %2").arg(path, m_file.errorString()));
        QByteArray head = m_file.read(32);
        if (head.size() >= 32) {
            // The first 32 bytes state how long the whole header is, so the file is read in two
            // steps. A short first read is passed on as it is, and readHeader reports it.
            const quint16 headerLength = qFromLittleEndian<quint16>(head.constData() + 8);
            if (headerLength > 32) head += m_file.read(headerLength - 32);
        }
        m_header = readHeader(path, head);
        // With a 65-byte header and 11-byte records, a 120-byte file has room for (120 - 65) / 11
        // = 5 records, so a stated count of 6 is refused. Surplus bytes at the end, such as an
        // end-of-file mark, do no harm.
        const qint64 available = (m_file.size() - qint64(m_header.headerLength)) / m_header.recordLength;
        if (qint64(m_header.recordCount) > available)
            damaged(path, QStringLiteral("it should hold %1 records but holds only %2")
                              .arg(m_header.recordCount).arg(qMax<qint64>(available, 0)));
        m_codePage = std::make_unique<CodePage>(m_header.codePage);
        m_memos = std::make_unique<MemoFile>(path, m_header.version);
        for (int i = 0; i < m_header.fields.size(); ++i) {
            const DbfField &field = m_header.fields.at(i);
            if (field.hidden) continue;
            // Maps column indexes to header fields: if the second of three fields is hidden,
            // m_shown is 0, 2 and value(1) reads the third field.
            m_shown.append(i);
            m_fields.append({field.name, field.kind});
        }
        // Each shown column has its own buffers, so decoding one column leaves the text or bytes
        // of another untouched.
        m_texts.resize(m_shown.size());
        m_memoBytes.resize(m_shown.size());
        // A missing or cut memo file is reported before the first record.
        for (const DbfField &field : std::as_const(m_header.fields))
            if (!field.hidden && (field.type == 'M' || field.type == 'G' || field.type == 'P' || field.type == 'W'
                                  || (field.type == 'B' && field.kind != TableField::Float))) {
                // One call is enough, since one memo file serves the whole table. The types tested
                // above are those that valueOf resolves through MemoFile, so a new memo type has
                // to be added in both places.
                m_memos->open();
                break;
            }
    }

    qint64 expectedCount() const override { return m_header.recordCount; }

    bool next() override
    {
        for (;;) {
            if (m_next >= m_header.recordCount) {
                m_record = nullptr;
                return false;
            }
            // Reloading starts at the wanted record, so the forward walk reads the file in
            // consecutive chunks.
            if (m_next < m_chunkFirst || m_next >= m_chunkFirst + m_chunkCount) load(m_next, chunkBytes);
            m_record = m_chunk.constData() + qint64(m_next - m_chunkFirst) * m_header.recordLength;
            // Record numbers start at 0 and count deleted records too. That lets seek() turn a
            // number from position() straight into a file offset.
            m_current = m_next++;
            if (m_record[0] != '*') return true; // a deleted record is skipped
        }
    }

    std::optional<qint64> position() const override { return m_current; }

    qsizetype readAheadCount() const override
    {
        // At least one, so that records longer than the budget can still be read ahead.
        return qsizetype(qMax<qint64>(1, RecordReadAhead::heldBytes / m_header.recordLength));
    }

    void readAhead(const std::vector<qint64> &positions) override
    {
        std::vector<qint64> offsets;
        offsets.reserve(positions.size());
        // Positions outside the table are dropped here; seek() answers them by clearing the
        // record.
        for (qint64 position : positions)
            if (position >= 0 && position < m_header.recordCount) offsets.push_back(offsetOf(position));
        m_ahead.fill(std::move(offsets), m_header.recordLength, m_file);
    }

    void walkEnded() override
    {
        // m_record may point into the read-ahead store, so it is cleared before the store is
        // released. value() then returns an empty value instead of reading freed memory.
        m_record = nullptr;
        m_ahead.release();
    }

    void seek(qint64 position) override
    {
        if (position < 0 || position >= m_header.recordCount) {
            m_record = nullptr;
            return;
        }
        if (const char *record = m_ahead.find(offsetOf(position))) {
            m_record = record;
            m_current = quint32(position);
            // next() then carries on after the record that was sought, whichever buffer supplied
            // it.
            m_next = m_current + 1;
            return;
        }
        const quint32 number = quint32(position);
        // A budget of 0 bytes makes load() read just this record, so scattered seeks do not each
        // cost a full chunk.
        if (number < m_chunkFirst || number >= m_chunkFirst + m_chunkCount) load(number, 0);
        m_record = m_chunk.constData() + qint64(number - m_chunkFirst) * m_header.recordLength;
        m_current = number;
        m_next = number + 1;
    }

    TableValue value(int index) override
    {
        if (!m_record || index < 0 || index >= m_shown.size()) return {};
        const DbfField &field = m_header.fields.at(m_shown.at(index));
        QByteArrayView nullFlags;
        if (m_header.nullFlagsField >= 0) {
            const DbfField &flags = m_header.fields.at(m_header.nullFlagsField);
            nullFlags = QByteArrayView(m_record + flags.offset, flags.length);
        }
        // The null bit is tested before the bytes are looked at, since a null field may still hold
        // old content.
        if (field.nullBit >= 0 && bitSet(nullFlags, field.nullBit)) return {};
        QByteArrayView raw(m_record + field.offset, field.length);
        // A set length bit means the value is shorter than the field and its last byte holds the
        // length: 3 in the last byte of a 10-byte field keeps 3 bytes. The cap keeps that byte
        // itself out of the value. With the bit clear, the value fills the field.
        if (field.lengthBit >= 0 && bitSet(nullFlags, field.lengthBit) && !raw.isEmpty())
            raw = raw.first(qMin<qsizetype>(quint8(raw.back()), raw.size() - 1));
        return valueOf(field, raw, m_texts[index], m_memoBytes[index]);
    }

private:
    // 1 MiB, which is 10485 records of 100 bytes.
    static constexpr qint64 chunkBytes = 1 << 20;

    qint64 offsetOf(qint64 position) const { return m_header.headerLength + position * m_header.recordLength; }

    // Reads the records from first on, as many as fit in bytes (at least one).
    void load(quint32 first, qint64 bytes)
    {
        // first must be below the record count, or the subtraction below wraps. The last chunk is
        // cut to the records that remain.
        const quint32 fit = quint32(qMax<qint64>(1, bytes / m_header.recordLength));
        const quint32 count = qMin(fit, m_header.recordCount - first);
        const qint64 size = qint64(count) * m_header.recordLength;
        // Refilling the buffer invalidates an m_record that points into it, so next() and seek()
        // set the pointer again after loading.
        m_chunk.resize(size);
        if (!m_file.seek(m_header.headerLength + qint64(first) * m_header.recordLength)
            || m_file.read(m_chunk.data(), size) != size)
            damaged(m_path, QStringLiteral("it is cut short at record %1").arg(first + 1));
        m_chunkFirst = first;
        m_chunkCount = count;
    }

    TableValue valueOf(const DbfField &field, QByteArrayView raw, QString &text, QByteArray &memoBytes)
    {
        switch (field.type) {
        case 'C': {
            const QByteArrayView stored = trimmedRight(raw);
            if (stored.isEmpty()) return {};
            m_codePage->decodeInto(stored, text);
            return TableValue::ofText(text);
        }
        case 'V':
            // Not trimmed, unlike C: value() has already applied the stored length, so trailing
            // spaces belong to the text.
            if (raw.isEmpty()) return {};
            m_codePage->decodeInto(raw, text);
            return TableValue::ofText(text);
        case 'N':
        case 'F': {
            const QByteArrayView digits = trimmed(raw);
            if (digits.isEmpty()) return {};
            // std::from_chars does not accept a leading plus sign, so it is stepped over.
            const char *begin = digits.data() + (digits.front() == '+' ? 1 : 0);
            const char *end = digits.data() + digits.size();
            if (field.kind == TableField::Integer) {
                qlonglong whole = 0;
                const auto [at, error] = std::from_chars(begin, end, whole);
                // The whole field must be used up. "12.5" stops at the point and goes on to the
                // float parse, as does a number too large for 64 bits.
                if (error == std::errc() && at == end) return TableValue::ofInteger(whole);
            }
            double number = 0;
            const auto [at, error] = std::from_chars(begin, end, number);
            if (error == std::errc() && at == end) return TableValue::ofFloat(number);
            text = QString::fromLatin1(digits); // not a number: shown as stored
            return TableValue::ofText(text);
        }
        case 'I':
            return raw.size() == 4 ? TableValue::ofInteger(qFromLittleEndian<qint32>(raw.data())) : TableValue();
        case 'Y':
            // Currency is a 64-bit count of ten-thousandths: 123400 is 12.34.
            return raw.size() == 8 ? TableValue::ofFloat(double(qFromLittleEndian<qint64>(raw.data())) / 10000.0)
                                   : TableValue();
        case 'D': {
            const QByteArrayView digits = trimmed(raw);
            if (digits.isEmpty() || digits == "00000000") return {};
            const QDate date = dateOf(digits);
            if (date.isValid()) return TableValue::ofDate(date);
            // Eight characters that form no real date are shown as stored rather than lost.
            text = QString::fromLatin1(digits);
            return TableValue::ofText(text);
        }
        case 'T': {
            if (raw.size() != 8) return {};
            const qint32 day = qFromLittleEndian<qint32>(raw.data());
            const qint32 milliseconds = qFromLittleEndian<qint32>(raw.data() + 4);
            if (day <= 0) return {};
            const QDate date = QDate::fromJulianDay(day);
            // The time is in milliseconds since midnight, so 43200000 is noon and 86400000, a full
            // day, is out of range. Such a value gives an invalid time, for which DisplayTexts
            // shows nothing.
            const QTime time = milliseconds >= 0 && milliseconds < 86400000
                ? QTime::fromMSecsSinceStartOfDay(milliseconds) : QTime();
            return TableValue::ofDateTime(date, time);
        }
        case 'L': {
            if (raw.isEmpty()) return {};
            switch (raw[0]) {
            case 'T': case 't': case 'Y': case 'y': return TableValue::ofLogical(true);
            case 'F': case 'f': case 'N': case 'n': return TableValue::ofLogical(false);
            // A question mark or a blank stands for a value not yet entered, which is neither true
            // nor false.
            default: return {};
            }
        }
        case 'B':
            // kindOf gives this kind to B fields of exactly 8 bytes, so the read stays inside the
            // field.
            if (field.kind == TableField::Float)
                return TableValue::ofFloat(qFromLittleEndian<double>(raw.data()));
            [[fallthrough]];
        case 'M':
        case 'G':
        case 'P':
        case 'W': {
            const std::optional<quint32> block = memoBlock(raw);
            if (!block) return {};
            memoBytes = m_memos->memo(*block);
            // Non-text memos are returned as bytes, even when empty; an empty text memo becomes an
            // empty value.
            if (field.kind != TableField::Memo) return TableValue::ofBytes(memoBytes);
            if (memoBytes.isEmpty()) return {};
            m_codePage->decodeInto(memoBytes, text);
            return TableValue::ofText(text);
        }
        default:
            if (raw.isEmpty()) return {};
            memoBytes = QByteArray(raw.data(), raw.size());
            return TableValue::ofBytes(memoBytes);
        }
    }

    static bool bitSet(QByteArrayView flags, int bit)
    {
        // Bits count from the lowest of each byte: bit 10 is byte 1, mask 0x04. Bits past the end
        // read as clear, which also covers tables without a flags field.
        return bit / 8 < flags.size() && (quint8(flags[bit / 8]) >> (bit % 8)) & 1;
    }

    QString m_path;
    QFile m_file;
    DbfHeader m_header;
    std::unique_ptr<CodePage> m_codePage;
    std::unique_ptr<MemoFile> m_memos;
    QList<int> m_shown;
    std::vector<QString> m_texts;
    std::vector<QByteArray> m_memoBytes;
    QByteArray m_chunk;
    RecordReadAhead m_ahead;
    quint32 m_chunkFirst = 0;
    quint32 m_chunkCount = 0;
    quint32 m_next = 0;
    quint32 m_current = 0;
    const char *m_record = nullptr;
};

} // namespace

std::unique_ptr<TableReader> makeDbfTableReader()
{
    // The lambda makes a new DbfRows on each call, with its own file handle, header and buffers.
    return std::make_unique<SingleTableReader>([](const QString &path) { return std::make_unique<DbfRows>(path); });
}
