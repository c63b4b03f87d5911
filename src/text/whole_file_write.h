#pragma once
#include <QByteArrayView>
#include "base/outcome.h"
#include <QString>
#include <memory>

// Writes a file so that it holds either its old bytes or all the new ones,
// and never reports success before the bytes are on disk.
//
// A regular file (or a new one) is written to a temporary file beside it,
// flushed and synced, renamed over the target only when all of that
// succeeded, and the folder is synced after the rename, so that the new name
// survives a power cut too. A new file takes the permissions the umask
// leaves; a replaced one keeps its own. A target that is not a regular file (a
// device, a FIFO, a terminal) is written directly. Where the folder cannot
// take the temporary file but the file itself is writable,
// DirectFallback::Allowed writes the file in place: the room for the new bytes
// is reserved first, so a full disk leaves the old bytes untouched.
//
// Symbolic links at the target are followed only as writeTargetOf allows
// (write_target.h). Every failure is the system's reason, also for a write
// that stopped part-way.
namespace WholeFileWrite {

enum class DirectFallback { Refused, Allowed };

// A success when every byte is on disk; otherwise the system's reason ("No
// space left on device").
Outcome write(const QString &path, QByteArrayView bytes, DirectFallback fallback = DirectFallback::Refused);

// Rewrites an existing file where it stands, for folders that take no new
// files: the room is reserved first, so a full disk leaves the old bytes.
Outcome writeInPlace(const QString &path, QByteArrayView bytes);

// The same write taken in pieces: open, append chunk after chunk, commit. A
// regular file appears (or replaces the old one) only at commit, after the
// sync succeeded; a writer dropped without commit leaves the old file as it
// was and no temporary file behind. A special file is written directly as the
// chunks come.
class Streaming {
public:
    Streaming();
    ~Streaming();
    Streaming(const Streaming &) = delete;
    Streaming &operator=(const Streaming &) = delete;

    // Fails with the system's reason when the target cannot be opened.
    Outcome open(const QString &path);
    // The first failure, at once and for every later chunk, which is dropped;
    // commit reports it too. A caller that writes without end stops at it.
    Outcome append(QByteArrayView bytes);
    Outcome commit();
    // Drops what was written: the target keeps its old bytes.
    void cancel();

private:
    struct Target;
    std::unique_ptr<Target> m_target;
};

} // namespace WholeFileWrite
