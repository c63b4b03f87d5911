/*
 * Works out the settings file's path: settingsPath() gathers the surroundings, and choosePath()
 * decides from its arguments alone. Neither creates a folder or file.
 */
#include "settings/settings_location.h"
#include "platform/seams.h"
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

namespace SettingsLocation {
QString choosePath(const QString &executableFolder, bool executableFolderWritable,
                   const QString &xdgConfigHome, const QString &homeFolder)
{
    const QString name = QString::fromUtf16(FileName);
    // An empty folder must not win, since QDir takes an empty path as the current directory.
    if (executableFolderWritable && !executableFolder.isEmpty())
        return QDir(executableFolder).filePath(name);
    // A relative XDG_CONFIG_HOME is ignored, as the XDG base directories demand.
    const QString configHome = QDir::isAbsolutePath(xdgConfigHome)
        ? xdgConfigHome
        : QDir(homeFolder).filePath(QStringLiteral(".config"));
    return QDir(QDir(configHome).filePath(QStringLiteral("tagloom"))).filePath(name);
}

QString settingsPath()
{
    if (const QString &fixed = seams().settingsFolder; !fixed.isEmpty())
        return QDir(fixed).filePath(QString::fromUtf16(FileName));
    const QString folder = QCoreApplication::applicationDirPath();
    // An unset XDG_CONFIG_HOME arrives as an empty string, which is not absolute and so leads to
    // ~/.config.
    return choosePath(folder, QFileInfo(folder).isWritable(),
                      qEnvironmentVariable("XDG_CONFIG_HOME"), QDir::homePath());
}

} // namespace SettingsLocation
