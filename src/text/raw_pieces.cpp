/*
 * Cuts stored bytes into pieces, from memory or from a file. Both sources let pieceEnd choose the
 * cut and start the next piece with the bytes it held back; the last piece is given uncut. A file
 * that cannot seek is loaded whole and handed to the memory source.
 */
#include "text/raw_pieces.h"
#include "base/failure.h"
#include <QFileInfo>
#include <cstring>
#include <sys/stat.h>

namespace {
bool continuationByte(char byte) { return (static_cast<unsigned char>(byte) & 0xC0) == 0x80; }

// The length of the UTF-8 sequence a byte starts; 1 for any byte that starts none.
int sequenceLength(char byte)
{
    const auto b = static_cast<unsigned char>(byte);
    if (b >= 0xC2 && b <= 0xDF) return 2;
    if (b >= 0xE0 && b <= 0xEF) return 3;
    if (b >= 0xF0 && b <= 0xF4) return 4;
    return 1;
}
} // namespace

qsizetype RawPieces::pieceEnd(QByteArrayView bytes)
{
    const qsizetype size = bytes.size();
    qsizetype lead = size;
    // No sequence has more than three continuation bytes, so looking further back is pointless.
    while (lead > 0 && size - lead < 3 && continuationByte(bytes[lead - 1]))
        --lead;
    // For "a" and D0, the sequence needs two bytes and has one, so the piece ends after "a". At
    // most three bytes are held back, so a piece of the minimum size is never cut to nothing,
    // which would read as the end.
    if (lead > 0 && sequenceLength(bytes[lead - 1]) > size - (lead - 1))
        return lead - 1;
    if (size > 0 && bytes[size - 1] == '\r')
        return size - 1;
    return size;
}

MemoryPieces::MemoryPieces(QByteArrayView bytes, qsizetype pieceSize)
    : m_bytes(bytes), m_pieceSize(qMax(pieceSize, MinimumPieceSize))
{
}

QByteArrayView MemoryPieces::next()
{
    QByteArrayView piece = m_bytes.sliced(m_at);
    if (piece.size() > m_pieceSize) {
        piece = piece.first(m_pieceSize);
        piece = piece.first(pieceEnd(piece));
    }
    m_at += piece.size();
    return piece;
}

FilePieces::FilePieces(const QString &path, qsizetype pieceSize) : m_path(path), m_file(path)
{
    if (!m_file.open(QIODevice::ReadOnly | QIODevice::Unbuffered))
        throw Failure(QStringLiteral("Cannot open file \"%1\". %2").arg(QFileInfo(path).absoluteFilePath(), m_file.errorString()));
    // Stamped before the first read, so that a change made during reading shows.
    m_opened = stamp();
    if (m_file.isSequential()) {
        m_whole = m_file.readAll();
        if (m_file.error() != QFileDevice::NoError)
            failRead();
        // The pieces view m_whole, which must stay unchanged from here on.
        m_wholePieces.emplace(m_whole, pieceSize);
        return;
    }
    m_buffer.resize(qMax(pieceSize, MinimumPieceSize));
}

QByteArrayView FilePieces::next()
{
    if (m_wholePieces)
        return m_wholePieces->next();
    // The bytes held back from the last piece start the next one.
    const qsizetype kept = m_filled - m_given;
    // The ranges may overlap, hence memmove. This overwrites the piece given before.
    std::memmove(m_buffer.data(), m_buffer.constData() + m_given, kept);
    m_filled = kept;
    // A read may return fewer bytes than asked for; only a count of zero means the end.
    while (!m_atEnd && m_filled < m_buffer.size()) {
        const qint64 count = m_file.read(m_buffer.data() + m_filled, m_buffer.size() - m_filled);
        if (count < 0)
            failRead();
        m_atEnd = count == 0;
        m_filled += count;
    }
    const QByteArrayView bytes(m_buffer.constData(), m_filled);
    // At the end nothing is held back, not even a lone CR or a broken sequence, and the next call
    // returns an empty piece.
    m_given = m_atEnd ? m_filled : pieceEnd(bytes);
    return bytes.first(m_given);
}

void FilePieces::rewind()
{
    if (m_wholePieces) {
        m_wholePieces->rewind();
        return;
    }
    if (!m_file.seek(0))
        failRead();
    // Bytes held back from the old position must not lead the first piece.
    m_filled = m_given = 0;
    m_atEnd = false;
}

bool FilePieces::changedSinceOpened() const
{
    return !m_wholePieces && !(stamp() == m_opened);
}

FilePieces::Stamp FilePieces::stamp() const
{
    struct stat status {};
    // A failure leaves size -1, which differs from the stamp of a readable file and so counts as a
    // change.
    if (fstat(m_file.handle(), &status) != 0)
        return {};
    return {status.st_size, status.st_mtim.tv_sec, status.st_mtim.tv_nsec};
}

void FilePieces::failRead() const
{
    throw Failure(QStringLiteral("Cannot read file \"%1\". %2").arg(QFileInfo(m_path).absoluteFilePath(), m_file.errorString()));
}
