#pragma once
#include "base/outcome.h"
#include <QString>

// Where the texts kept for recovery live: $XDG_STATE_HOME/tagloom/recovery/
// (by default ~/.local/state/tagloom/recovery/); the seams may fix another folder.
namespace RecoveryFolder {

// The folder for this run.
QString path();

// The choice itself, from its inputs.
QString choosePath(const QString &xdgStateHome, const QString &homeFolder);

// The folder exists and only its owner can enter it: missing folders are made
// with mode 0700, and the folder itself, when it is the user's own, loses any
// access it gives others. A folder of another user (or reached through a
// symbolic link of another user) is refused, with the reason. Safe to call
// from any thread.
Outcome makePrivate(const QString &folder);

} // namespace RecoveryFolder
