#include "tables/paradox_memo_file.h"
#include <QFileInfo>
#include <QtEndian>

namespace {
constexpr qint64 chunkSize = 4096;          // .MB files are made of 4 KB chunks
constexpr char singleBlobBlock = 2;         // one memo, over one or more chunks
constexpr char subAllocatedBlock = 3;       // up to 64 small memos in one chunk
constexpr qint64 singleBlobHeader = 9;      // type, chunks, memo size, modification number
constexpr qint64 indexTableStart = 12;      // a sub-allocated block's table of 5-byte entries
constexpr int indexEntries = 64;
} // namespace

QString paradoxMemoPath(const QString &tablePath)
{
    const QFileInfo info(tablePath);
    const QString suffix = info.suffix();
    const QString base = tablePath.left(tablePath.size() - suffix.size());
    if (suffix.isEmpty()) return tablePath + QStringLiteral(".mb");
    const bool upper = suffix.at(0).isUpper();
    return base + (upper ? QStringLiteral("MB") : QStringLiteral("mb"));
}

ParadoxMemoFile::ParadoxMemoFile(const QString &tablePath) : m_tablePath(tablePath) {}

bool ParadoxMemoFile::open()
{
    if (m_tried) return m_open;
    m_tried = true;
    // Only a regular file: opening a FIFO would wait for a writer.
    const auto openRegular = [this](const QString &path) {
        m_file.setFileName(path);
        return QFileInfo(path).isFile() && m_file.open(QIODevice::ReadOnly | QIODevice::Unbuffered);
    };
    const QString exact = paradoxMemoPath(m_tablePath);
    // The other case of the extension, as files copied between systems have.
    if (!openRegular(exact)
        && !openRegular(exact.left(exact.size() - 2) + (exact.endsWith(QStringLiteral("MB")) ? "mb" : "MB")))
        return false;
    m_fileSize = m_file.size();
    m_open = true;
    return true;
}

bool ParadoxMemoFile::readAt(qint64 at, qint64 size)
{
    if (at < 0 || size < 0 || at > m_fileSize || size > m_fileSize - at) return false;
    m_buffer.resize(size);
    return m_file.seek(at) && m_file.read(m_buffer.data(), size) == size;
}

std::optional<QByteArrayView> ParadoxMemoFile::memo(quint32 pointer, quint32 size)
{
    const qint64 blockStart = pointer & 0xFFFFFF00u;
    const int index = int(pointer & 0xFF);
    // The first chunk is the file's own header, never a memo's.
    if (blockStart == 0 || blockStart % chunkSize != 0 || !open()) return std::nullopt;
    if (index == 0xFF) return singleBlockMemo(blockStart, size);
    return subAllocatedMemo(blockStart, index, size);
}

std::optional<QByteArrayView> ParadoxMemoFile::singleBlockMemo(qint64 blockStart, quint32 size)
{
    if (!readAt(blockStart, singleBlobHeader) || m_buffer[0] != singleBlobBlock) return std::nullopt;
    const qint64 chunks = qFromLittleEndian<quint16>(m_buffer.constData() + 1);
    const quint32 stored = qFromLittleEndian<quint32>(m_buffer.constData() + 3);
    if (size > stored || singleBlobHeader + qint64(size) > chunks * chunkSize) return std::nullopt;
    if (!readAt(blockStart + singleBlobHeader, size)) return std::nullopt;
    return QByteArrayView(m_buffer);
}

std::optional<QByteArrayView> ParadoxMemoFile::subAllocatedMemo(qint64 blockStart, int index, quint32 size)
{
    if (index >= indexEntries || !readAt(blockStart, chunkSize) || m_buffer[0] != subAllocatedBlock)
        return std::nullopt;
    const char *entry = m_buffer.constData() + indexTableStart + 5 * index;
    const qint64 dataStart = qint64(quint8(entry[0])) * 16;
    const qint64 room = qint64(quint8(entry[1])) * 16; // the 16-byte units given to the memo
    if (qint64(size) > room || dataStart < indexTableStart + 5 * indexEntries
        || dataStart + qint64(size) > chunkSize)
        return std::nullopt;
    return QByteArrayView(m_buffer).sliced(dataStart, size);
}
