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

// The records of a Paradox table, found by walking its chain of data blocks.
// Every block is checked to lie inside the file and the blocks must hold the
// records the header counts, so a damaged or cut file is refused. (pxlib looks
// each record up from the first block again, which is slow on large tables.)
struct ParadoxRecords {
    QByteArray bytes;          // the whole file
    QList<qsizetype> offsets;  // where each record starts, in table order
    int recordSize = 0;
};

ParadoxRecords locateRecords(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw Failure(QStringLiteral("Cannot open file \"%1\". %2").arg(path, file.errorString()));
    ParadoxRecords records;
    records.bytes = file.readAll();
    const QByteArray &bytes = records.bytes;
    const qint64 fileSize = bytes.size();
    auto damaged = [&](const QString &detail) {
        throw Failure(QStringLiteral("Cannot read Paradox table \"%1\". It is damaged: %2").arg(path, detail));
    };
    if (fileSize < 0x20) damaged(QStringLiteral("the header is cut short"));
    const char *data = bytes.constData();
    const quint16 recordSize = qFromLittleEndian<quint16>(data);
    const quint16 headerSize = qFromLittleEndian<quint16>(data + 2);
    const qint64 blockSize = qint64(quint8(data[5])) * 1024;
    const quint32 recordCount = qFromLittleEndian<quint32>(data + 6);
    const quint16 fileBlocks = qFromLittleEndian<quint16>(data + 0x0C);
    quint16 block = qFromLittleEndian<quint16>(data + 0x0E);
    if (recordSize == 0 || blockSize == 0) damaged(QStringLiteral("the header is damaged"));
    const int version = fileSize > 0x39 ? quint8(data[0x39]) : 0;
    // An open table carries 0 or FF00FF00 where a protected one keeps its key.
    const quint32 key1 = fileSize >= 0x29 ? qFromLittleEndian<quint32>(data + 0x25) : 0;
    const quint32 key2 = version >= 5 && fileSize >= 0x60 ? qFromLittleEndian<quint32>(data + 0x5C) : 0;
    const bool encrypted = (key1 != 0 && key1 != 0xFF00FF00u) || (key2 != 0 && key2 != 0xFF00FF00u);
    if (encrypted)
        throw Failure(QStringLiteral("Cannot read Paradox table \"%1\". It is protected by a password").arg(path));
    const quint16 fieldCount = fileSize >= 0x23 ? qFromLittleEndian<quint16>(data + 0x21) : 0;
    if (headerSize > fileSize || fieldCount == 0 || 0x78 + 2 * qint64(fieldCount) > headerSize)
        damaged(QStringLiteral("the header is damaged"));
    records.recordSize = recordSize;
    if (recordCount <= quint32(fileSize / recordSize)) records.offsets.reserve(recordCount);

    for (int visited = 0; block != 0; ++visited) {
        if (visited >= fileBlocks || block > fileBlocks) damaged(QStringLiteral("the data blocks are damaged"));
        const qint64 start = headerSize + (qint64(block) - 1) * blockSize;
        if (start + 6 > fileSize) damaged(QStringLiteral("the file is cut short"));
        const qint16 lastRecord = qFromLittleEndian<qint16>(data + start + 4);
        if (lastRecord >= 0) {
            if (lastRecord + 6 + recordSize > blockSize) damaged(QStringLiteral("the data blocks are damaged"));
            if (start + 6 + lastRecord + recordSize > fileSize) damaged(QStringLiteral("the file is cut short"));
            for (qint64 at = start + 6; at <= start + 6 + lastRecord; at += recordSize) records.offsets.append(at);
            if (quint64(records.offsets.size()) > recordCount) break;
        }
        block = qFromLittleEndian<quint16>(data + start);
    }
    if (quint64(records.offsets.size()) != recordCount)
        damaged(QStringLiteral("it holds %1 of its %2 records").arg(records.offsets.size()).arg(recordCount));
    return records;
}

class ParadoxTableReader : public TableReader {
public:
    QStringList tableNames(const QString &) override { return {}; }

    TableData read(const QString &path, const QString &) override
    {
        const ParadoxRecords located = locateRecords(path);
        ParadoxFile file(path);
        pxdoc_t *doc = file.doc();
        const pxhead_t *head = doc->px_head;
        const int fieldCount = PX_get_num_fields(doc);
        const int recordSize = PX_get_recordsize(doc);
        pxfield_t *fields = PX_get_fields(doc);
        if (!head || fieldCount <= 0 || recordSize <= 0 || !fields) file.fail();

        const CodePage codePage(head->px_doscodepage > 0 ? head->px_doscodepage : 1251);
        TableData data;
        int width = 0;
        for (int i = 0; i < fieldCount; ++i) {
            const pxfield_t &field = fields[i];
            const QByteArrayView name = field.px_fname ? untilNul(QByteArrayView(field.px_fname, std::strlen(field.px_fname)))
                                                       : QByteArrayView();
            data.fields.append({codePage.decode(name), kindOf(field.px_ftype)});
            width += field.px_flen;
        }
        if (width > recordSize || recordSize != located.recordSize) file.fail();

        QByteArray record(recordSize, '\0');
        data.records.reserve(located.offsets.size());
        for (const qsizetype at : located.offsets) {
            std::memcpy(record.data(), located.bytes.constData() + at, recordSize);
            QList<QVariant> values;
            values.reserve(fieldCount);
            int offset = 0;
            for (int i = 0; i < fieldCount; ++i) {
                values.append(valueOf(doc, fields[i], record.data() + offset, codePage));
                offset += fields[i].px_flen;
            }
            data.records.append(std::move(values));
        }
        return data;
    }

private:
    static bool allZero(const char *raw, int length)
    {
        for (int i = 0; i < length; ++i)
            if (raw[i]) return false;
        return true;
    }

    static QVariant valueOf(pxdoc_t *doc, const pxfield_t &field, char *raw, const CodePage &codePage)
    {
        const int length = field.px_flen;
        if (field.px_ftype != pxfAlpha && field.px_ftype != pxfBCD && allZero(raw, length))
            return {}; // Paradox stores an empty value as zero bytes
        switch (field.px_ftype) {
        case pxfAlpha: {
            const QByteArrayView text = trimmedRight(untilNul(QByteArrayView(raw, length)));
            return text.isEmpty() ? QVariant() : QVariant(codePage.decode(text));
        }
        case pxfDate: {
            long days = 0;
            if (PX_get_data_long(doc, raw, length, &days) <= 0 || days <= 0) return {};
            const QDate date = QDate::fromJulianDay(days + paradoxDayOffset);
            return date.isValid() ? QVariant(date) : QVariant();
        }
        case pxfShort: {
            short value = 0;
            return PX_get_data_short(doc, raw, length, &value) > 0 ? QVariant(qlonglong(value)) : QVariant();
        }
        case pxfLong:
        case pxfAutoInc: {
            long value = 0;
            return PX_get_data_long(doc, raw, length, &value) > 0 ? QVariant(qlonglong(value)) : QVariant();
        }
        case pxfCurrency:
        case pxfNumber: {
            double value = 0;
            return PX_get_data_double(doc, raw, length, &value) > 0 ? QVariant(value) : QVariant();
        }
        case pxfLogical: {
            char value = 0;
            return PX_get_data_byte(doc, raw, length, &value) > 0 ? QVariant(value != 0) : QVariant();
        }
        case pxfTime: {
            long milliseconds = 0;
            if (PX_get_data_long(doc, raw, length, &milliseconds) <= 0) return {};
            if (milliseconds < 0 || milliseconds >= 86400000) return {};
            return QTime::fromMSecsSinceStartOfDay(int(milliseconds));
        }
        case pxfTimestamp: {
            double milliseconds = 0;
            if (PX_get_data_double(doc, raw, length, &milliseconds) <= 0 || milliseconds <= 0) return {};
            const qint64 whole = qint64(milliseconds);
            const QDate date = QDate::fromJulianDay(whole / 86400000 + paradoxDayOffset);
            const QTime time = QTime::fromMSecsSinceStartOfDay(int(whole % 86400000));
            return date.isValid() ? QVariant(QDateTime(date, time)) : QVariant();
        }
        case pxfBCD: {
            char *text = nullptr;
            if (PX_get_data_bcd(doc, reinterpret_cast<unsigned char *>(raw), field.px_fdc, &text) <= 0 || !text)
                return {};
            bool ok = false;
            const double value = QByteArray(text).toDouble(&ok);
            const QString shown = QString::fromLatin1(text);
            doc->free(doc, text);
            return ok ? QVariant(value) : QVariant(shown);
        }
        case pxfMemoBLOb:
        case pxfFmtMemoBLOb: {
            // The record holds the memo's first bytes, then its place in the
            // .MB file and its size; a memo that fits is all in the record.
            if (length < 10) return {};
            const int inRecord = length - 10;
            const quint32 size = qFromLittleEndian<quint32>(raw + length - 6);
            if (size == 0 || size > quint32(inRecord)) return {};
            const QByteArrayView text = untilNul(QByteArrayView(raw, size));
            return text.isEmpty() ? QVariant() : QVariant(codePage.decode(text));
        }
        default: {
            const QByteArray bytes(raw, length);
            return bytes.count('\0') == bytes.size() ? QVariant() : QVariant(bytes);
        }
        }
    }
};
} // namespace

std::unique_ptr<TableReader> makeParadoxTableReader()
{
    return std::make_unique<ParadoxTableReader>();
}
