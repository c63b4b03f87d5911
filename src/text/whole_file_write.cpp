#include "text/whole_file_write.h"
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <cerrno>
#include <cstring>
#include <utility>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace WholeFileWrite {
namespace {

QString systemReason(int error)
{
    return QString::fromLocal8Bit(std::strerror(error));
}

bool isSpecialFile(const QString &path)
{
    struct stat info {};
    if (::stat(QFile::encodeName(path).constData(), &info) != 0)
        return false;
    return !S_ISREG(info.st_mode) && !S_ISDIR(info.st_mode);
}

// Writes all of bytes to the descriptor, retrying short writes and signals.
std::optional<QString> writeAll(int fd, QByteArrayView bytes)
{
    const char *p = bytes.data();
    qsizetype left = bytes.size();
    while (left > 0) {
        const ssize_t written = ::write(fd, p, size_t(left));
        if (written < 0) {
            if (errno == EINTR) continue;
            return systemReason(errno);
        }
        p += written;
        left -= written;
    }
    return std::nullopt;
}

// fsync fails with EINVAL on descriptors that cannot be synced (pipes,
// terminals); only a real failure to reach the disk counts.
std::optional<QString> syncToDisk(int fd)
{
    if (::fsync(fd) != 0 && errno != EINVAL && errno != EROFS && errno != ENOTSUP)
        return systemReason(errno);
    return std::nullopt;
}

std::optional<QString> writeSpecial(const QString &path, QByteArrayView bytes)
{
    const int fd = ::open(QFile::encodeName(path).constData(), O_WRONLY | O_CLOEXEC);
    if (fd < 0) return systemReason(errno);
    std::optional<QString> failure = writeAll(fd, bytes);
    if (::close(fd) != 0 && !failure && errno != EINTR) failure = systemReason(errno);
    return failure;
}

} // namespace

std::optional<QString> writeInPlace(const QString &path, QByteArrayView bytes)
{
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDWR | O_CLOEXEC);
    if (fd < 0) return systemReason(errno);
    struct stat info {};
    std::optional<QString> failure;
    if (::fstat(fd, &info) != 0) {
        failure = systemReason(errno);
    } else if (bytes.size() > info.st_size) {
        // Reserve the room first: a full disk fails here, before one old byte changes.
        const int error = ::posix_fallocate(fd, 0, off_t(bytes.size()));
        if (error != 0) {
            if (::ftruncate(fd, info.st_size) != 0) { /* the size was never changed */ }
            failure = systemReason(error);
        }
    }
    if (!failure && ::lseek(fd, 0, SEEK_SET) < 0) failure = systemReason(errno);
    if (!failure) failure = writeAll(fd, bytes);
    if (!failure && ::ftruncate(fd, off_t(bytes.size())) != 0) failure = systemReason(errno);
    if (!failure) failure = syncToDisk(fd);
    if (::close(fd) != 0 && !failure && errno != EINTR) failure = systemReason(errno);
    return failure;
}

namespace {

std::optional<QString> writeThroughTemporary(const QString &path, QByteArrayView bytes)
{
    Streaming stream;
    if (const std::optional<QString> failure = stream.open(path)) return failure;
    stream.append(bytes);
    return stream.commit();
}

bool folderTakesNewFiles(const QString &path)
{
    const QByteArray folder = QFile::encodeName(QFileInfo(path).absolutePath());
    return ::access(folder.constData(), W_OK | X_OK) == 0;
}

} // namespace

struct Streaming::Target {
    QSaveFile file;
    int specialFd = -1;
    std::optional<QString> failure;
    explicit Target(const QString &path) : file(path) {}
    ~Target()
    {
        if (specialFd >= 0) ::close(specialFd);
    }
};

Streaming::Streaming() = default;

Streaming::~Streaming()
{
    cancel();
}

std::optional<QString> Streaming::open(const QString &path)
{
    cancel();
    m_target = std::make_unique<Target>(path);
    if (isSpecialFile(path)) {
        m_target->specialFd = ::open(QFile::encodeName(path).constData(), O_WRONLY | O_CLOEXEC);
        if (m_target->specialFd < 0) {
            const QString reason = systemReason(errno);
            m_target.reset();
            return reason;
        }
        return std::nullopt;
    }
    if (!m_target->file.open(QIODevice::WriteOnly)) {
        const QString reason = m_target->file.errorString();
        m_target.reset();
        return reason;
    }
    return std::nullopt;
}

void Streaming::append(QByteArrayView bytes)
{
    if (!m_target || m_target->failure || bytes.isEmpty()) return;
    if (m_target->specialFd >= 0) {
        m_target->failure = writeAll(m_target->specialFd, bytes);
    } else if (m_target->file.write(bytes.data(), bytes.size()) != bytes.size()) {
        m_target->failure = m_target->file.errorString();
    }
}

std::optional<QString> Streaming::commit()
{
    if (!m_target) return QStringLiteral("The file is not open");
    std::unique_ptr<Target> target = std::move(m_target);
    if (target->specialFd >= 0) {
        std::optional<QString> failure = target->failure;
        const int fd = std::exchange(target->specialFd, -1);
        if (::close(fd) != 0 && !failure && errno != EINTR) failure = systemReason(errno);
        return failure;
    }
    QSaveFile &file = target->file;
    if (!target->failure && !file.flush()) target->failure = file.errorString();
    // QSaveFile ignores a failed sync and renames anyway; check it ourselves.
    if (!target->failure) target->failure = syncToDisk(file.handle());
    if (target->failure) {
        file.cancelWriting();
        return target->failure;
    }
    if (!file.commit()) return file.errorString();
    return std::nullopt;
}

void Streaming::cancel()
{
    if (!m_target) return;
    if (m_target->specialFd < 0) m_target->file.cancelWriting();
    m_target.reset();
}

std::optional<QString> write(const QString &path, QByteArrayView bytes, DirectFallback fallback)
{
    if (isSpecialFile(path))
        return writeSpecial(path, bytes);
    if (fallback == DirectFallback::Allowed && !folderTakesNewFiles(path) && QFileInfo(path).isFile())
        return writeInPlace(path, bytes);
    return writeThroughTemporary(path, bytes);
}

} // namespace WholeFileWrite
