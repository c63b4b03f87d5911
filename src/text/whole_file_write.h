#pragma once
#include <QByteArrayView>
#include <QString>
#include <memory>
#include <optional>

// Writes a file so that it holds either its old bytes or all the new ones,
// and never reports success before the bytes are on disk.
//
// A regular file (or a new one) is written to a temporary file beside it,
// flushed and synced, and renamed over the target only when all of that
// succeeded. A target that is not a regular file (a device, a FIFO, a
// terminal) is written directly. Where the folder cannot take the temporary
// file but the file itself is writable, DirectFallback::Allowed writes the
// file in place: the room for the new bytes is reserved first, so a full disk
// leaves the old bytes untouched.
namespace WholeFileWrite {

enum class DirectFallback { Refused, Allowed };

// The system's reason when the write failed ("No space left on device"),
// nothing when every byte is on disk.
std::optional<QString> write(const QString &path, QByteArrayView bytes,
                             DirectFallback fallback = DirectFallback::Refused);

// Rewrites an existing file where it stands, for folders that take no new
// files: the room is reserved first, so a full disk leaves the old bytes.
std::optional<QString> writeInPlace(const QString &path, QByteArrayView bytes);

// The same write taken in pieces: open, append chunk after chunk, commit. A
// regular file appears (or replaces the old one) only at commit, after the
// flush and sync succeeded; a writer dropped without commit leaves the old
// file as it was. A special file is written directly as the chunks come.
class Streaming {
public:
    Streaming();
    ~Streaming();
    Streaming(const Streaming &) = delete;
    Streaming &operator=(const Streaming &) = delete;

    // The system's reason when the target cannot be opened.
    std::optional<QString> open(const QString &path);
    // The first failure is kept and reported by commit; later chunks are dropped.
    void append(QByteArrayView bytes);
    std::optional<QString> commit();
    // Drops what was written: the target keeps its old bytes.
    void cancel();

private:
    struct Target;
    std::unique_ptr<Target> m_target;
};

} // namespace WholeFileWrite
