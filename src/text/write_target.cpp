/*
 * Resolves the symbolic links at the end of a path one by one, so that each link's owner is
 * checked before it is followed. writeTargetOf repeats lstat, mayFollow and readlink until it
 * meets a name that is not a link, or returns a refusal.
 */
#include "text/write_target.h"
#include "text/system_reason.h"
#include <QFile>
#include <cerrno>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>
#include <climits>
#include <vector>

QByteArray parentFolder(const QByteArray &path)
{
    const qsizetype slash = path.lastIndexOf('/');
    if (slash < 0) return QByteArrayLiteral(".");
    // Cutting "/name" at index 0 would leave an empty string instead of the root.
    if (slash == 0) return QByteArrayLiteral("/");
    return path.left(slash);
}

namespace {

bool mayFollow(const struct stat &link, const QByteArray &linkPath)
{
    if (link.st_uid == ::geteuid()) return true;
    struct stat folder {};
    if (::stat(parentFolder(linkPath).constData(), &folder) != 0) return false;
    // A root-owned folder with mode 0755 passes; one with mode 1777 fails on the write bit for
    // others, sticky or not.
    return link.st_uid == 0 && folder.st_uid == 0 && (folder.st_mode & (S_IWGRP | S_IWOTH)) == 0;
}

QString userName(uid_t uid)
{
    struct passwd entry {};
    struct passwd *found = nullptr;
    std::vector<char> room(16384);
    // An unknown user gives 0 with found left null, so both are tested before the number stands in
    // for the name.
    if (::getpwuid_r(uid, &entry, room.data(), room.size(), &found) == 0 && found)
        return QString::fromLocal8Bit(found->pw_name);
    return QString::number(uid);
}

} // namespace

WriteTarget writeTargetOf(const QString &path)
{
    QByteArray current = QFile::encodeName(path);
    constexpr int mostLinks = 40; // as the kernel allows in one lookup
    // The extra pass looks at the name the 40th link leads to: a chain of 40 links resolves, one
    // of 41 ends in ELOOP.
    for (int followed = 0; followed <= mostLinks; ++followed) {
        struct stat info {};
        // A name that does not exist yet (or cannot be looked at) is written as it is.
        if (::lstat(current.constData(), &info) != 0 || !S_ISLNK(info.st_mode)) return {current, std::nullopt};
        if (!mayFollow(info, current))
            return {{}, QStringLiteral("«%1» — символическая ссылка пользователя %2: через ссылку, "
                                       "которая принадлежит другому пользователю, файл не записывается")
                            .arg(QFile::decodeName(current), userName(info.st_uid))};
        char target[PATH_MAX];
        const ssize_t length = ::readlink(current.constData(), target, sizeof target);
        if (length < 0) return {{}, systemReason(errno)};
        // readlink cuts a long target silently, so a completely filled buffer counts as too long.
        if (size_t(length) == sizeof target) return {{}, systemReason(ENAMETOOLONG)};
        // A relative target starts from the link's own folder: "c" read from "/a/b" gives "/a/c".
        // readlink adds no final zero, hence the explicit length.
        const QByteArray next(target, length);
        current = next.startsWith('/') ? next : parentFolder(current) + '/' + next;
    }
    return {{}, systemReason(ELOOP)};
}
