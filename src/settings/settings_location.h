#pragma once
#include <QString>

// Where the settings file lives: beside the executable when that folder can be
// written, otherwise $XDG_CONFIG_HOME/tagloom/ (by default ~/.config/tagloom/);
// the seams may fix another folder.
namespace SettingsLocation {

inline constexpr char16_t FileName[] = u"TAGLW.ini";

// The settings file's path for this run.
QString settingsPath();

// The choice itself, from its inputs.
QString choosePath(const QString &executableFolder, bool executableFolderWritable,
                   const QString &xdgConfigHome, const QString &homeFolder);

} // namespace SettingsLocation
