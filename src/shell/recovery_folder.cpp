/*
 * Settles on one folder for recovery texts, the seams' fixed one coming before any environment
 * setting; the path is only worked out here, not created.
 */
#include "shell/recovery_folder.h"
#include "platform/seams.h"
#include <QDir>

namespace RecoveryFolder {

QString choosePath(const QString &xdgStateHome, const QString &homeFolder)
{
    // A relative XDG_STATE_HOME is ignored, as the XDG base directories demand.
    const QString stateHome = QDir::isAbsolutePath(xdgStateHome)
        ? xdgStateHome
        : QDir(homeFolder).filePath(QStringLiteral(".local/state"));
    // Without XDG_STATE_HOME, an empty and so not absolute text, /home/u gives
    // /home/u/.local/state/tagloom/recovery.
    return QDir::cleanPath(QDir(stateHome).filePath(QStringLiteral("tagloom/recovery")));
}

QString path()
{
    if (const QString &fixed = seams().recoveryFolder; !fixed.isEmpty())
        return fixed;
    return choosePath(qEnvironmentVariable("XDG_STATE_HOME"), QDir::homePath());
}

} // namespace RecoveryFolder
