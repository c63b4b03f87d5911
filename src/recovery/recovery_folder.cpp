/*
 * Chooses the folder for recovery texts and makes it private. A folder fixed in the seams wins in
 * path(); otherwise choosePath() derives one from the environment, creating nothing. makePrivate()
 * creates what is missing, then checks type and owner before it touches the mode.
 */
#include "recovery/recovery_folder.h"
#include "platform/seams.h"
#include <QDir>
#include <QFile>
#include <cerrno>
#include <sys/stat.h>
#include <unistd.h>

namespace RecoveryFolder {

QString choosePath(const QString &xdgStateHome, const QString &homeFolder)
{
    // A relative XDG_STATE_HOME is ignored, as the XDG base directories demand.
    const QString stateHome = QDir::isAbsolutePath(xdgStateHome)
        ? xdgStateHome
        : QDir(homeFolder).filePath(QStringLiteral(".local/state"));
    // With the relative value "state" and the home /home/u this gives
    // /home/u/.local/state/tagloom/recovery.
    return QDir::cleanPath(QDir(stateHome).filePath(QStringLiteral("tagloom/recovery")));
}

QString path()
{
    if (const QString &fixed = seams().recoveryFolder; !fixed.isEmpty())
        return fixed;
    return choosePath(qEnvironmentVariable("XDG_STATE_HOME"), QDir::homePath());
}

namespace {
QString cannotMake(const QString &folder)
{
    return QStringLiteral("Не удалось создать папку %1").arg(QDir::toNativeSeparators(folder));
}
} // namespace

Outcome makePrivate(const QString &folder)
{
    const QString clean = QDir::cleanPath(QDir(folder).absolutePath());
    // Made from the top down, each missing step with no access for others.
    const QStringList steps = clean.split(u'/', Qt::SkipEmptyParts);
    QString path;
    for (const QString &step : steps) {
        path += u'/' + step;
        const QByteArray native = QFile::encodeName(path);
        // EEXIST is the normal case for the upper folders, whose modes stay as they are. It is
        // also reported for a plain file, which the S_ISDIR test below catches at the last step.
        if (::mkdir(native.constData(), 0700) != 0 && errno != EEXIST)
            return Outcome::failure(cannotMake(clean) + QStringLiteral(": ") + qt_error_string(errno));
    }
    const QByteArray native = QFile::encodeName(clean);
    struct stat link {};
    struct stat info {};
    // lstat describes the last step itself, stat what it leads to; when it is a link, both must
    // belong to the user.
    if (::lstat(native.constData(), &link) != 0 || ::stat(native.constData(), &info) != 0 || !S_ISDIR(info.st_mode))
        return Outcome::failure(cannotMake(clean));
    if ((S_ISLNK(link.st_mode) && link.st_uid != ::geteuid()) || info.st_uid != ::geteuid())
        return Outcome::failure(
            QStringLiteral("Папка %1 принадлежит другому пользователю").arg(QDir::toNativeSeparators(clean)));
    // The mask covers group and others: 0755 leaves 055 and is reset to 0700, while 0700 leaves 0
    // and needs no chmod.
    if ((info.st_mode & 077) != 0 && ::chmod(native.constData(), 0700) != 0)
        return Outcome::failure(QStringLiteral("Не удалось закрыть папку %1 для других пользователей: %2")
                                    .arg(QDir::toNativeSeparators(clean), qt_error_string(errno)));
    return Outcome::success();
}

} // namespace RecoveryFolder
