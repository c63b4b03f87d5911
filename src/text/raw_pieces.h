#pragma once
#include <QByteArray>
#include <QByteArrayView>
#include <QFile>
#include <optional>

// Stored bytes taken a piece at a time, from the start again after rewind().
// A piece that more bytes follow never ends between a CR and its LF nor inside
// what may be a UTF-8 sequence, so each piece can be read on its own.
class RawPieces {
public:
    static constexpr qsizetype DefaultPieceSize = 1 << 20;
    // Pieces are at least this long (but for the last), so the first holds a whole byte-order mark.
    static constexpr qsizetype MinimumPieceSize = 4;

    virtual ~RawPieces() = default;
    // The next piece, valid until the next call; empty at the end.
    virtual QByteArrayView next() = 0;
    virtual void rewind() = 0;

protected:
    // Where a piece of these bytes ends when more bytes follow them.
    static qsizetype pieceEnd(QByteArrayView bytes);
};

// Pieces of bytes held in memory, without copying them.
class MemoryPieces final : public RawPieces {
public:
    explicit MemoryPieces(QByteArrayView bytes, qsizetype pieceSize = DefaultPieceSize);
    QByteArrayView next() override;
    void rewind() override { m_at = 0; }

private:
    QByteArrayView m_bytes;
    qsizetype m_pieceSize;
    qsizetype m_at = 0;
};

// Pieces of a file read through one buffer, so that a large file is never
// held whole; a file that can only be read once (a pipe, a device) is read
// whole when opened. Throws Failure "Cannot open file "<path>". <reason>" and
// "Cannot read file "<path>". <reason>" as TextListFile::readBytes does.
class FilePieces final : public RawPieces {
public:
    explicit FilePieces(const QString &path, qsizetype pieceSize = DefaultPieceSize);
    QByteArrayView next() override;
    void rewind() override;
    // True when the file's size or modification time differs from when it was opened.
    bool changedSinceOpened() const;

private:
    struct Stamp {
        qint64 size = -1;
        qint64 seconds = 0;
        qint64 nanoseconds = 0;
        bool operator==(const Stamp &) const = default;
    };
    Stamp stamp() const;
    [[noreturn]] void failRead() const;

    QString m_path;
    QFile m_file;
    QByteArray m_whole; // all of a file that can only be read once
    std::optional<MemoryPieces> m_wholePieces;
    Stamp m_opened;
    QByteArray m_buffer;
    qsizetype m_filled = 0; // bytes in the buffer
    qsizetype m_given = 0;  // of which the last piece given
    bool m_atEnd = false;
};
