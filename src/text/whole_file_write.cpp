#include "text/whole_file_write.h"
#include "text/system_reason.h"
#include "text/write_target.h"
#include <QFile>
#include <QRandomGenerator>
#include <cerrno>
#include <cstdlib>
#include <optional>
#include <utility>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace WholeFileWrite {
namespace {

// Writes all of bytes to the descriptor, retrying short writes and signals;
// a write that stops part-way gives the reason of the call that failed.
Outcome writeAll(int fd, QByteArrayView bytes)
{
    const char *p = bytes.data();
    qsizetype left = bytes.size();
    while (left > 0) {
        const ssize_t written = ::write(fd, p, size_t(left));
        if (written < 0) {
            if (errno == EINTR) continue;
            return Outcome::failure(systemReason(errno));
        }
        p += written;
        left -= written;
    }
    return Outcome::success();
}

// fsync fails with EINVAL on descriptors that cannot be synced (pipes,
// terminals); only a real failure to reach the disk counts.
Outcome syncToDisk(int fd)
{
    if (::fsync(fd) != 0 && errno != EINVAL && errno != EROFS && errno != ENOTSUP)
        return Outcome::failure(systemReason(errno));
    return Outcome::success();
}

// Makes a rename in the folder last: the folder's own entry is synced.
Outcome syncFolder(const QByteArray &folder)
{
    const int fd = ::open(folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return Outcome::success(); // a folder that cannot be read cannot be synced by us either
    const Outcome synced = syncToDisk(fd);
    ::close(fd);
    return synced;
}

// The process's umask, read without changing it (umask() would, for a moment,
// for every thread).
mode_t currentUmask()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (status.open(QIODevice::ReadOnly)) {
        for (QByteArray line = status.readLine(); !line.isEmpty(); line = status.readLine()) {
            if (!line.startsWith("Umask:")) continue;
            bool ok = false;
            const uint mask = line.mid(6).trimmed().toUInt(&ok, 8);
            if (ok) return mode_t(mask & 0777);
        }
    }
    return 022;
}

bool isSpecialFile(const QByteArray &path)
{
    struct stat info {};
    return ::stat(path.constData(), &info) == 0 && !S_ISREG(info.st_mode) && !S_ISDIR(info.st_mode);
}

bool canLinkUnnamedFiles()
{
    return ::access("/proc/self/fd", X_OK) == 0;
}

} // namespace

struct Streaming::Target {
    QByteArray path; // the file the bytes end in, links followed
    int fd = -1;
    bool special = false;
    off_t written = 0;
    off_t synced = 0;
    QByteArray temporaryPath; // the temporary file's name, while it has one
    std::optional<mode_t> keptMode;
    Outcome failure = Outcome::success(); // the first failure, kept for every later chunk and commit

    // Puts the bytes on the disk as they come, every few megabytes, so that
    // the sync at commit is short: a large page would otherwise wait there
    // for seconds, where nobody can stop it, and the system's cache would
    // fill with it.
    Outcome syncAsWritten()
    {
        constexpr off_t stretch = off_t(16) << 20;
        if (written - synced < stretch) return Outcome::success();
        synced = written;
        if (::fdatasync(fd) != 0 && errno != EINVAL && errno != EROFS && errno != ENOTSUP)
            return Outcome::failure(systemReason(errno));
        return Outcome::success();
    }

    ~Target()
    {
        if (fd >= 0) ::close(fd);
        if (!temporaryPath.isEmpty()) ::unlink(temporaryPath.constData());
    }

    // A temporary file beside the target; without a name where the file
    // system allows, so that nothing is left behind whatever ends the program.
    Outcome createTemporary()
    {
        if (canLinkUnnamedFiles()) {
            fd = ::open(parentFolder(path).constData(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0600);
            if (fd >= 0) return Outcome::success();
            if (errno != EOPNOTSUPP && errno != EISDIR && errno != EINVAL) return Outcome::failure(systemReason(errno));
        }
        QByteArray name = path + ".XXXXXX";
        fd = ::mkostemp(name.data(), O_CLOEXEC);
        if (fd < 0) return Outcome::failure(systemReason(errno));
        temporaryPath = name;
        return Outcome::success();
    }

    // Gives an unnamed temporary file its place: the target's own name when
    // there was no file yet (refused, atomically, should one have come
    // meanwhile), otherwise a name beside the target to rename over it.
    // linked is set when the file already stands under the target's name.
    Outcome placeTemporary(bool &linked)
    {
        linked = false;
        if (!temporaryPath.isEmpty()) return Outcome::success();
        const QByteArray source = "/proc/self/fd/" + QByteArray::number(fd);
        const auto link = [&source](const QByteArray &name) {
            return ::linkat(AT_FDCWD, source.constData(), AT_FDCWD, name.constData(), AT_SYMLINK_FOLLOW) == 0;
        };
        if (!keptMode) {
            if (link(path)) {
                linked = true;
                return Outcome::success();
            }
            if (errno != EEXIST) return Outcome::failure(systemReason(errno));
        }
        for (int attempt = 0; attempt < 100; ++attempt) {
            const QByteArray name = path + '.' + QByteArray::number(QRandomGenerator::global()->generate(), 36);
            if (link(name)) {
                temporaryPath = name;
                return Outcome::success();
            }
            if (errno != EEXIST) return Outcome::failure(systemReason(errno));
        }
        return Outcome::failure(systemReason(EEXIST));
    }
};

Streaming::Streaming() = default;

Streaming::~Streaming()
{
    cancel();
}

Outcome Streaming::open(const QString &path)
{
    cancel();
    const WriteTarget where = writeTargetOf(path);
    if (where.refusal) return Outcome::failure(*where.refusal);
    auto target = std::make_unique<Target>();
    target->path = where.path;
    const QByteArray given = QFile::encodeName(path);
    struct stat info {};
    const bool exists = ::stat(where.path.constData(), &info) == 0;
    if (exists && S_ISDIR(info.st_mode)) return Outcome::failure(systemReason(EISDIR));
    // A device, a FIFO or a terminal takes the bytes as they come, also one
    // reached through a link that the kernel alone resolves (/dev/stdout to a pipe).
    if (exists ? !S_ISREG(info.st_mode) : isSpecialFile(given)) {
        target->fd = ::open((exists ? where.path : given).constData(), O_WRONLY | O_CLOEXEC | O_NOCTTY);
        if (target->fd < 0) return Outcome::failure(systemReason(errno));
        target->special = true;
        m_target = std::move(target);
        return Outcome::success();
    }
    if (exists) {
        // A file the user may not write is not replaced behind its back.
        if (::access(where.path.constData(), W_OK) != 0) return Outcome::failure(systemReason(errno));
        target->keptMode = info.st_mode & 07777;
    }
    if (Outcome created = target->createTemporary(); created.failed()) return created;
    m_target = std::move(target);
    return Outcome::success();
}

Outcome Streaming::append(QByteArrayView bytes)
{
    if (!m_target) return Outcome::failure(QStringLiteral("The file is not open"));
    Target &target = *m_target;
    if (target.failure.failed() || bytes.isEmpty()) return target.failure;
    target.failure = writeAll(target.fd, bytes);
    if (target.failure.succeeded() && !target.special) {
        target.written += off_t(bytes.size());
        target.failure = target.syncAsWritten();
    }
    return target.failure;
}

Outcome Streaming::commit()
{
    if (!m_target) return Outcome::failure(QStringLiteral("The file is not open"));
    const std::unique_ptr<Target> target = std::move(m_target);
    if (target->failure.failed()) return target->failure;
    if (target->special) {
        const int fd = std::exchange(target->fd, -1);
        if (::close(fd) != 0 && errno != EINTR) return Outcome::failure(systemReason(errno));
        return Outcome::success();
    }
    if (Outcome synced = syncToDisk(target->fd); synced.failed()) return synced;
    // Permissions are not worth a failed save: a file system without them keeps the temporary file's.
    const mode_t mode = target->keptMode.value_or(0666 & ~currentUmask());
    if (::fchmod(target->fd, mode) != 0) { /* kept as created, private */ }
    bool linked = false;
    if (Outcome placed = target->placeTemporary(linked); placed.failed()) return placed;
    if (::close(std::exchange(target->fd, -1)) != 0 && errno != EINTR) {
        const int error = errno;
        if (linked) ::unlink(target->path.constData()); // not the bytes that were meant
        return Outcome::failure(systemReason(error));
    }
    if (!linked) {
        if (::rename(target->temporaryPath.constData(), target->path.constData()) != 0)
            return Outcome::failure(systemReason(errno));
        target->temporaryPath.clear();
    }
    return syncFolder(parentFolder(target->path));
}

void Streaming::cancel()
{
    m_target.reset();
}

Outcome writeInPlace(const QString &path, QByteArrayView bytes)
{
    const WriteTarget where = writeTargetOf(path);
    if (where.refusal) return Outcome::failure(*where.refusal);
    const int fd = ::open(where.path.constData(), O_RDWR | O_CLOEXEC | O_NOFOLLOW);
    if (fd < 0) return Outcome::failure(systemReason(errno));
    struct stat info {};
    Outcome failure = Outcome::success();
    if (::fstat(fd, &info) != 0) {
        failure = Outcome::failure(systemReason(errno));
    } else if (bytes.size() > info.st_size) {
        // Reserve the room first: a full disk fails here, before one old byte changes.
        const int error = ::posix_fallocate(fd, 0, off_t(bytes.size()));
        if (error != 0) {
            if (::ftruncate(fd, info.st_size) != 0) { /* the size was never changed */ }
            failure = Outcome::failure(systemReason(error));
        }
    }
    if (failure.succeeded() && ::lseek(fd, 0, SEEK_SET) < 0) failure = Outcome::failure(systemReason(errno));
    if (failure.succeeded()) failure = writeAll(fd, bytes);
    if (failure.succeeded() && ::ftruncate(fd, off_t(bytes.size())) != 0)
        failure = Outcome::failure(systemReason(errno));
    if (failure.succeeded()) failure = syncToDisk(fd);
    if (::close(fd) != 0 && failure.succeeded() && errno != EINTR) failure = Outcome::failure(systemReason(errno));
    return failure;
}

Outcome write(const QString &path, QByteArrayView bytes, DirectFallback fallback)
{
    if (fallback == DirectFallback::Allowed) {
        const WriteTarget where = writeTargetOf(path);
        if (where.refusal) return Outcome::failure(*where.refusal);
        struct stat info {};
        const QByteArray folder = parentFolder(where.path);
        if (::stat(where.path.constData(), &info) == 0 && S_ISREG(info.st_mode)
            && ::access(folder.constData(), W_OK | X_OK) != 0)
            return writeInPlace(path, bytes);
    }
    Streaming stream;
    if (Outcome opened = stream.open(path); opened.failed()) return opened;
    if (Outcome appended = stream.append(bytes); appended.failed()) return appended;
    return stream.commit();
}

} // namespace WholeFileWrite
