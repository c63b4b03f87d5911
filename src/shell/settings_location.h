#pragma once
#include <QString>

// Where the settings file lives: beside the executable when that folder can be
// written, otherwise $XDG_CONFIG_HOME/tagloom/ (by default ~/.config/tagloom/).
namespace SettingsLocation {

inline constexpr char16_t FileName[] = u"TAGLW.ini";

// The settings file's path for this run.
QString settingsPath();

// The choice itself, from its inputs.
QString choosePath(const QString &executableFolder, bool executableFolderWritable,
                   const QString &xdgConfigHome, const QString &homeFolder);

// Puts the settings file in the given folder (an empty text goes back to the
// normal choice); for tests.
void setFolderForTesting(const QString &folder);

} // namespace SettingsLocation
