#include "tables/code_page.h"
#include "tables/paradox_header.h"
#include "tables/paradox_memo_file.h"
#include "tables/paradox_values.h"
#include "tables/record_read_ahead.h"
#include "tables/table_readers.h"
#include "tables/single_table_reader.h"
#include "base/failure.h"
#include <QFile>
#include <QtEndian>
#include <cstring>
#include <memory>
#include <vector>

// Paradox tables (.DB) with their memo files (.MB), read directly: the header
// and field descriptors, then the chain of data blocks a block at a time. Text
// is decoded with the table's code page.

namespace {

// A data block: its place in the file and the records it holds, read in one go.
struct ParadoxBlock {
    quint16 number = 0;
    qint64 start = 0;
    int records = 0;
    quint16 next = 0;
    QByteArray bytes;
};

class ParadoxRows : public TableRows {
public:
    explicit ParadoxRows(const QString &path) : m_path(path), m_file(path), m_memos(path)
    {
        // Whole blocks are read at a time: a buffer of our own would only copy
        // more bytes than a block on every seek.
        if (!m_file.open(QIODevice::ReadOnly | QIODevice::Unbuffered))
            throw Failure(QStringLiteral("Cannot open file \"%1\". %2").arg(path, m_file.errorString()));
        m_header = readParadoxHeader(path, m_file);
        m_fileSize = m_file.size();
        m_codePage = std::make_unique<CodePage>(m_header.codePage);
        m_values = std::make_unique<ParadoxValues>(*m_codePage, m_memos);
        for (const ParadoxField &field : std::as_const(m_header.fields))
            m_fields.append({m_codePage->decode(field.name), ParadoxValues::kindOf(field.type)});
        m_texts.resize(size_t(m_header.fields.size()));
        m_bytes.resize(size_t(m_header.fields.size()));
        m_nextBlock = m_header.firstBlock;
    }

    qint64 expectedCount() const override { return m_header.recordCount; }

    bool next() override
    {
        while (m_inBlock >= m_walk.records) {
            if (m_nextBlock == 0 || m_taken >= m_header.recordCount) {
                m_record = nullptr;
                return false;
            }
            readBlock(m_nextBlock, m_walk);
            m_nextBlock = m_walk.next;
            m_inBlock = 0;
        }
        const qint64 at = 6 + qint64(m_inBlock) * m_header.recordSize;
        m_record = m_walk.bytes.constData() + at;
        m_current = m_walk.start + at;
        ++m_inBlock;
        ++m_taken;
        return true;
    }

    std::optional<qint64> position() const override { return m_current; }

    qsizetype readAheadCount() const override
    {
        return qsizetype(qMax<qint64>(1, RecordReadAhead::heldBytes / m_header.recordSize));
    }

    // Records are read ahead with their blocks' headers, and one is used only
    // where seek would find it.
    void readAhead(const std::vector<qint64> &positions) override
    {
        const auto check = [this](qint64 offset, const char *span, qint64 spanStart) {
            const qint64 fromFirst = offset - m_header.headerSize;
            if (fromFirst < 0 || fromFirst / m_header.blockSize >= m_header.fileBlocks) return false;
            const qint64 start = m_header.headerSize + fromFirst / m_header.blockSize * m_header.blockSize;
            const qint64 inBlock = fromFirst % m_header.blockSize - 6;
            const qint64 size = qMin(m_header.blockSize, m_fileSize - start);
            if (start < spanStart || size < 6) return false;
            const qint16 lastRecord = qFromLittleEndian<qint16>(span + (start - spanStart) + 4);
            const int records = lastRecord >= 0 ? lastRecord / m_header.recordSize + 1 : 0;
            return 6 + qint64(records) * m_header.recordSize <= size && inBlock >= 0
                && inBlock % m_header.recordSize == 0 && inBlock / m_header.recordSize < records;
        };
        m_ahead.fill(positions, m_header.recordSize, m_file, check, m_header.headerSize, m_header.blockSize);
    }

    void walkEnded() override
    {
        m_record = nullptr;
        m_ahead.release();
    }

    // The block and the record in it follow from the position; the block
    // last sought stays read, so records sought in block order cost no reads.
    void seek(qint64 position) override
    {
        if (const char *record = m_ahead.find(position)) {
            m_record = record;
            m_current = position;
            return;
        }
        m_record = nullptr;
        const qint64 fromFirst = position - m_header.headerSize;
        if (fromFirst < 0 || fromFirst / m_header.blockSize >= m_header.fileBlocks)
            throw Failure(paradoxDamage(m_path, QStringLiteral("no record at %1").arg(position)));
        const auto block = quint16(fromFirst / m_header.blockSize + 1);
        const qint64 inBlock = fromFirst % m_header.blockSize - 6;
        if (m_sought.number != block) {
            m_sought.number = 0;
            readBlock(block, m_sought);
        }
        if (inBlock < 0 || inBlock % m_header.recordSize != 0 || inBlock / m_header.recordSize >= m_sought.records)
            throw Failure(paradoxDamage(m_path, QStringLiteral("no record at %1").arg(position)));
        m_record = m_sought.bytes.constData() + 6 + inBlock;
        m_current = position;
    }

    TableValue value(int field) override
    {
        if (!m_record || field < 0 || field >= m_header.fields.size()) return {};
        const ParadoxField &stored = m_header.fields.at(field);
        return m_values->value(stored, m_record + stored.offset, m_texts[size_t(field)], m_bytes[size_t(field)]);
    }

private:
    void readBlock(quint16 number, ParadoxBlock &block)
    {
        block.start = m_header.blockStart(number);
        block.bytes.resize(m_header.blockSize);
        const qint64 size = qMin(m_header.blockSize, m_fileSize - block.start);
        if (size < 6 || !m_file.seek(block.start) || m_file.read(block.bytes.data(), size) != size)
            throw Failure(paradoxDamage(m_path, QStringLiteral("the file is cut short")));
        const qint16 lastRecord = qFromLittleEndian<qint16>(block.bytes.constData() + 4);
        block.records = lastRecord >= 0 ? lastRecord / m_header.recordSize + 1 : 0;
        if (6 + qint64(block.records) * m_header.recordSize > size)
            throw Failure(paradoxDamage(m_path, QStringLiteral("the file is cut short")));
        block.next = qFromLittleEndian<quint16>(block.bytes.constData());
        block.number = number;
    }

    QString m_path;
    QFile m_file;
    qint64 m_fileSize = 0; // asking the file each time costs a system call
    ParadoxMemoFile m_memos;
    ParadoxHeader m_header;
    std::unique_ptr<CodePage> m_codePage;
    std::unique_ptr<ParadoxValues> m_values;
    ParadoxBlock m_walk;   // the block next() walks through
    ParadoxBlock m_sought; // the block of the record last sought
    RecordReadAhead m_ahead;
    const char *m_record = nullptr;
    int m_inBlock = 0;
    quint16 m_nextBlock = 0;
    quint32 m_taken = 0;
    qint64 m_current = 0;
    std::vector<QString> m_texts;
    std::vector<QByteArray> m_bytes;
};

} // namespace

std::unique_ptr<TableReader> makeParadoxTableReader()
{
    return std::make_unique<SingleTableReader>([](const QString &path) { return std::make_unique<ParadoxRows>(path); });
}
