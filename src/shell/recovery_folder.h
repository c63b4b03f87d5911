#pragma once
#include <QString>

// Where the texts kept for recovery live: $XDG_STATE_HOME/tagloom/recovery/
// (by default ~/.local/state/tagloom/recovery/); the seams may fix another folder.
namespace RecoveryFolder {

// The folder for this run.
QString path();

// The choice itself, from its inputs.
QString choosePath(const QString &xdgStateHome, const QString &homeFolder);

} // namespace RecoveryFolder
