#include "tables/code_page.h"
#include "tables/table_readers.h"
#include "platform/failure.h"
#include <QDateTime>
#include <QFile>
#include <QtEndian>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

extern "C" {
#include <paradox.h>
}

// Paradox tables through pxlib. pxlib is opened without a target encoding, so
// it hands out the stored bytes and we decode them with the table's code page.
// Memo (.MB) files are never opened through pxlib: Debian's build aborts the
// process on them.

namespace {

constexpr long paradoxDayOffset = 1721425; // day 1 of year 1 as a Julian day, less one

// The last error pxlib reported on the document being read.
struct PxErrors {
    QString message;
};

void onPxError(pxdoc_t *, int type, const char *message, void *data)
{
    if (type == PX_Warning || !data) return;
    auto *errors = static_cast<PxErrors *>(data);
    if (errors->message.isEmpty()) errors->message = QString::fromLocal8Bit(message).trimmed();
}

void *pxAllocate(pxdoc_t *, size_t size, const char *)
{
    return std::calloc(1, size ? size : 1);
}

void *pxReallocate(pxdoc_t *, void *memory, size_t size, const char *)
{
    return std::realloc(memory, size ? size : 1);
}

void pxFree(pxdoc_t *, void *memory)
{
    std::free(memory);
}

// One open Paradox file, closed on every way out.
class ParadoxFile {
public:
    explicit ParadoxFile(const QString &path) : m_path(path)
    {
        m_file = std::fopen(QFile::encodeName(path).constData(), "rb");
        if (!m_file)
            throw Failure(QStringLiteral("Cannot open file \"%1\". %2").arg(path, QString::fromLocal8Bit(std::strerror(errno))));
        m_doc = PX_new3(onPxError, pxAllocate, pxReallocate, pxFree, &m_errors);
        if (!m_doc) fail();
        if (PX_open_fp(m_doc, m_file) < 0) fail();
        m_opened = true;
    }

    ~ParadoxFile()
    {
        if (m_doc) {
            if (m_opened) PX_close(m_doc);
            PX_delete(m_doc);
        }
        if (m_file) std::fclose(m_file);
    }

    ParadoxFile(const ParadoxFile &) = delete;
    ParadoxFile &operator=(const ParadoxFile &) = delete;

    pxdoc_t *doc() const { return m_doc; }

    [[noreturn]] void fail() const
    {
        const QString reason = m_errors.message.isEmpty() ? QStringLiteral("It is not a readable Paradox table")
                                                          : m_errors.message;
        throw Failure(QStringLiteral("Cannot read Paradox table \"%1\". %2").arg(m_path, reason));
    }

private:
    QString m_path;
    PxErrors m_errors;
    std::FILE *m_file = nullptr;
    pxdoc_t *m_doc = nullptr;
    bool m_opened = false;
};

TableField::Kind kindOf(char type)
{
    switch (type) {
    case pxfAlpha: return TableField::Text;
    case pxfDate: return TableField::Date;
    case pxfShort:
    case pxfLong:
    case pxfAutoInc: return TableField::Integer;
    case pxfCurrency:
    case pxfNumber:
    case pxfBCD: return TableField::Float;
    case pxfLogical: return TableField::Logical;
    case pxfMemoBLOb:
    case pxfFmtMemoBLOb: return TableField::Memo;
    case pxfTime: return TableField::Time;
    case pxfTimestamp: return TableField::DateTime;
    default: return TableField::Binary;
    }
}

QByteArrayView untilNul(QByteArrayView bytes)
{
    const qsizetype nul = bytes.indexOf('\0');
    return nul >= 0 ? bytes.first(nul) : bytes;
}

QByteArrayView trimmedRight(QByteArrayView bytes)
{
    qsizetype end = bytes.size();
    while (end > 0 && bytes[end - 1] == ' ') --end;
    return bytes.first(end);
}

// The layout of a Paradox table's records: a chain of data blocks, each
// holding records one after another. Every block is checked to lie inside the
// file and the chain must hold the records the header counts, so a damaged or
// cut file is refused before its first record. (pxlib looks each record up
// from the first block again, which is slow on large tables.)
struct ParadoxLayout {
    qint64 headerSize = 0;
    qint64 blockSize = 0;
    int recordSize = 0;
    quint32 recordCount = 0;
    quint16 firstBlock = 0;
    qint64 blockStart(quint16 block) const { return headerSize + (qint64(block) - 1) * blockSize; }
};

ParadoxLayout checkLayout(const QString &path, QFile &file)
{
    const QByteArray head = file.read(0x78);
    const qint64 fileSize = file.size();
    auto damaged = [&](const QString &detail) {
        throw Failure(QStringLiteral("Cannot read Paradox table \"%1\". It is damaged: %2").arg(path, detail));
    };
    if (head.size() < 0x20) damaged(QStringLiteral("the header is cut short"));
    const char *data = head.constData();
    ParadoxLayout layout;
    const quint16 recordSize = qFromLittleEndian<quint16>(data);
    const quint16 headerSize = qFromLittleEndian<quint16>(data + 2);
    layout.blockSize = qint64(quint8(data[5])) * 1024;
    layout.recordCount = qFromLittleEndian<quint32>(data + 6);
    const quint16 fileBlocks = qFromLittleEndian<quint16>(data + 0x0C);
    layout.firstBlock = qFromLittleEndian<quint16>(data + 0x0E);
    if (recordSize == 0 || layout.blockSize == 0) damaged(QStringLiteral("the header is damaged"));
    const int version = head.size() > 0x39 ? quint8(data[0x39]) : 0;
    // An open table carries 0 or FF00FF00 where a protected one keeps its key.
    const quint32 key1 = head.size() >= 0x29 ? qFromLittleEndian<quint32>(data + 0x25) : 0;
    const quint32 key2 = version >= 5 && head.size() >= 0x60 ? qFromLittleEndian<quint32>(data + 0x5C) : 0;
    const bool encrypted = (key1 != 0 && key1 != 0xFF00FF00u) || (key2 != 0 && key2 != 0xFF00FF00u);
    if (encrypted)
        throw Failure(QStringLiteral("Cannot read Paradox table \"%1\". It is protected by a password").arg(path));
    const quint16 fieldCount = head.size() >= 0x23 ? qFromLittleEndian<quint16>(data + 0x21) : 0;
    if (headerSize > fileSize || fieldCount == 0 || 0x78 + 2 * qint64(fieldCount) > headerSize)
        damaged(QStringLiteral("the header is damaged"));
    layout.recordSize = recordSize;
    layout.headerSize = headerSize;

    // Walk the chain through the blocks' own headers only.
    quint64 records = 0;
    quint16 block = layout.firstBlock;
    for (int visited = 0; block != 0; ++visited) {
        if (visited >= fileBlocks || block > fileBlocks) damaged(QStringLiteral("the data blocks are damaged"));
        const qint64 start = layout.blockStart(block);
        if (start + 6 > fileSize) damaged(QStringLiteral("the file is cut short"));
        char blockHead[6];
        if (!file.seek(start) || file.read(blockHead, 6) != 6) damaged(QStringLiteral("the file is cut short"));
        const qint16 lastRecord = qFromLittleEndian<qint16>(blockHead + 4);
        if (lastRecord >= 0) {
            if (lastRecord + 6 + recordSize > layout.blockSize) damaged(QStringLiteral("the data blocks are damaged"));
            if (start + 6 + lastRecord + recordSize > fileSize) damaged(QStringLiteral("the file is cut short"));
            records += quint64(lastRecord / recordSize + 1);
            if (records > layout.recordCount) break;
        }
        block = qFromLittleEndian<quint16>(blockHead);
    }
    if (records != layout.recordCount)
        damaged(QStringLiteral("it holds %1 of its %2 records").arg(records).arg(layout.recordCount));
    return layout;
}

// The records of a table, read a data block at a time along the chain.
class ParadoxRows : public TableRows {
public:
    explicit ParadoxRows(const QString &path) : m_path(path), m_file(path)
    {
        if (!m_file.open(QIODevice::ReadOnly))
            throw Failure(QStringLiteral("Cannot open file \"%1\". %2").arg(path, m_file.errorString()));
        m_layout = checkLayout(path, m_file);
        m_px = std::make_unique<ParadoxFile>(path);
        pxdoc_t *doc = m_px->doc();
        const pxhead_t *head = doc->px_head;
        m_fieldCount = PX_get_num_fields(doc);
        const int recordSize = PX_get_recordsize(doc);
        m_pxFields = PX_get_fields(doc);
        if (!head || m_fieldCount <= 0 || recordSize <= 0 || !m_pxFields) m_px->fail();
        m_codePage = std::make_unique<CodePage>(head->px_doscodepage > 0 ? head->px_doscodepage : 1251);
        int width = 0;
        for (int i = 0; i < m_fieldCount; ++i) {
            const pxfield_t &field = m_pxFields[i];
            const QByteArrayView name = field.px_fname ? untilNul(QByteArrayView(field.px_fname, std::strlen(field.px_fname)))
                                                       : QByteArrayView();
            m_fields.append({m_codePage->decode(name), kindOf(field.px_ftype)});
            m_offsets.append(width);
            width += field.px_flen;
        }
        if (width > recordSize || recordSize != m_layout.recordSize) m_px->fail();
        m_record.resize(recordSize);
        m_texts.resize(size_t(m_fieldCount));
        m_bytes.resize(size_t(m_fieldCount));
        m_nextBlock = m_layout.firstBlock;
    }

    qint64 expectedCount() const override { return m_layout.recordCount; }

    bool next() override
    {
        while (m_inBlock >= m_blockRecords) {
            if (m_nextBlock == 0 || m_taken >= m_layout.recordCount) {
                m_onRecord = false;
                return false;
            }
            readBlock(m_nextBlock);
        }
        const qint64 at = 6 + qint64(m_inBlock) * m_layout.recordSize;
        std::memcpy(m_record.data(), m_block.constData() + at, size_t(m_layout.recordSize));
        m_current = m_blockStart + at;
        ++m_inBlock;
        ++m_taken;
        m_onRecord = true;
        return true;
    }

    std::optional<qint64> position() const override { return m_current; }

    void seek(qint64 position) override
    {
        m_onRecord = m_file.seek(position) && m_file.read(m_record.data(), m_layout.recordSize) == m_layout.recordSize;
        if (!m_onRecord)
            throw Failure(QStringLiteral("Cannot read Paradox table \"%1\". %2").arg(m_path, m_file.errorString()));
        m_current = position;
    }

    TableValue value(int field) override
    {
        if (!m_onRecord || field < 0 || field >= m_fieldCount) return {};
        return valueOf(m_px->doc(), m_pxFields[field], m_record.data() + m_offsets.at(field), *m_codePage,
                       m_texts[size_t(field)], m_bytes[size_t(field)]);
    }

private:
    void readBlock(quint16 block)
    {
        m_blockStart = m_layout.blockStart(block);
        m_block.resize(m_layout.blockSize);
        const qint64 size = qMin(m_layout.blockSize, m_file.size() - m_blockStart);
        if (size < 6 || !m_file.seek(m_blockStart) || m_file.read(m_block.data(), size) != size)
            throw Failure(QStringLiteral("Cannot read Paradox table \"%1\". It is damaged: the file is cut short").arg(m_path));
        const qint16 lastRecord = qFromLittleEndian<qint16>(m_block.constData() + 4);
        m_blockRecords = lastRecord >= 0 ? lastRecord / m_layout.recordSize + 1 : 0;
        if (6 + qint64(m_blockRecords) * m_layout.recordSize > size)
            throw Failure(QStringLiteral("Cannot read Paradox table \"%1\". It is damaged: the file is cut short").arg(m_path));
        m_inBlock = 0;
        m_nextBlock = qFromLittleEndian<quint16>(m_block.constData());
    }

private:
    static bool allZero(const char *raw, int length)
    {
        for (int i = 0; i < length; ++i)
            if (raw[i]) return false;
        return true;
    }

    static TableValue valueOf(pxdoc_t *doc, const pxfield_t &field, char *raw, const CodePage &codePage, QString &text,
                              QByteArray &bytes)
    {
        const int length = field.px_flen;
        if (field.px_ftype != pxfAlpha && field.px_ftype != pxfBCD && allZero(raw, length))
            return {}; // Paradox stores an empty value as zero bytes
        switch (field.px_ftype) {
        case pxfAlpha: {
            const QByteArrayView stored = trimmedRight(untilNul(QByteArrayView(raw, length)));
            if (stored.isEmpty()) return {};
            codePage.decodeInto(stored, text);
            return TableValue::ofText(text);
        }
        case pxfDate: {
            long days = 0;
            if (PX_get_data_long(doc, raw, length, &days) <= 0 || days <= 0) return {};
            return TableValue::ofDate(QDate::fromJulianDay(days + paradoxDayOffset));
        }
        case pxfShort: {
            short value = 0;
            return PX_get_data_short(doc, raw, length, &value) > 0 ? TableValue::ofInteger(value) : TableValue();
        }
        case pxfLong:
        case pxfAutoInc: {
            long value = 0;
            return PX_get_data_long(doc, raw, length, &value) > 0 ? TableValue::ofInteger(value) : TableValue();
        }
        case pxfCurrency:
        case pxfNumber: {
            double value = 0;
            return PX_get_data_double(doc, raw, length, &value) > 0 ? TableValue::ofFloat(value) : TableValue();
        }
        case pxfLogical: {
            char value = 0;
            return PX_get_data_byte(doc, raw, length, &value) > 0 ? TableValue::ofLogical(value != 0) : TableValue();
        }
        case pxfTime: {
            long milliseconds = 0;
            if (PX_get_data_long(doc, raw, length, &milliseconds) <= 0) return {};
            if (milliseconds < 0 || milliseconds >= 86400000) return {};
            return TableValue::ofTime(QTime::fromMSecsSinceStartOfDay(int(milliseconds)));
        }
        case pxfTimestamp: {
            double milliseconds = 0;
            if (PX_get_data_double(doc, raw, length, &milliseconds) <= 0 || milliseconds <= 0) return {};
            const qint64 whole = qint64(milliseconds);
            const QDate date = QDate::fromJulianDay(whole / 86400000 + paradoxDayOffset);
            const QTime time = QTime::fromMSecsSinceStartOfDay(int(whole % 86400000));
            return TableValue::ofDateTime(date, time);
        }
        case pxfBCD: {
            char *digits = nullptr;
            if (PX_get_data_bcd(doc, reinterpret_cast<unsigned char *>(raw), field.px_fdc, &digits) <= 0 || !digits)
                return {};
            bool ok = false;
            const double value = QByteArray(digits).toDouble(&ok);
            text = QString::fromLatin1(digits);
            doc->free(doc, digits);
            return ok ? TableValue::ofFloat(value) : TableValue::ofText(text);
        }
        case pxfMemoBLOb:
        case pxfFmtMemoBLOb: {
            // The record holds the memo's first bytes, then its place in the
            // .MB file and its size; a memo that fits is all in the record.
            if (length < 10) return {};
            const int inRecord = length - 10;
            const quint32 size = qFromLittleEndian<quint32>(raw + length - 6);
            if (size == 0 || size > quint32(inRecord)) return {};
            const QByteArrayView stored = untilNul(QByteArrayView(raw, size));
            if (stored.isEmpty()) return {};
            codePage.decodeInto(stored, text);
            return TableValue::ofText(text);
        }
        default: {
            bytes = QByteArray(raw, length);
            return bytes.count('\0') == bytes.size() ? TableValue() : TableValue::ofBytes(bytes);
        }
        }
    }

    QString m_path;
    QFile m_file;
    ParadoxLayout m_layout;
    std::unique_ptr<ParadoxFile> m_px;
    pxfield_t *m_pxFields = nullptr;
    int m_fieldCount = 0;
    QList<int> m_offsets;
    std::unique_ptr<CodePage> m_codePage;
    QByteArray m_record;
    QByteArray m_block;
    qint64 m_blockStart = 0;
    int m_blockRecords = 0;
    int m_inBlock = 0;
    quint16 m_nextBlock = 0;
    quint32 m_taken = 0;
    qint64 m_current = 0;
    bool m_onRecord = false;
    std::vector<QString> m_texts;
    std::vector<QByteArray> m_bytes;
};

class ParadoxTableReader : public TableReader {
public:
    QStringList tableNames(const QString &) override { return {}; }

    std::unique_ptr<TableRows> open(const QString &path, const QString &) override
    {
        return std::make_unique<ParadoxRows>(path);
    }
};
} // namespace

std::unique_ptr<TableReader> makeParadoxTableReader()
{
    return std::make_unique<ParadoxTableReader>();
}
