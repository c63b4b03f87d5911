#pragma once
#include <QString>
#include <optional>

// The files a table is read from: the table file and the files beside it that
// belong to it (memo files, indexes, SQLite's journal and write-ahead log,
// Access's lock file), matched by name without regard to case. Of those that
// exist, the one that is the same file as path (the same device and inode, so
// also through links and other spellings of its name); nothing when path is
// none of them or does not exist. A page written there would destroy the table.
std::optional<QString> tableFileAt(const QString &tablePath, const QString &path);
