#pragma once
#include <QByteArray>
#include <QString>
#include <optional>

// Where a write to a path lands: the path itself, or the end of the symbolic
// links that stand there. A link is followed only when it is the user's own
// (owned by the effective user), or the system's (owned by root, in a folder
// owned by root that nobody else may change, as /dev/stdout). Any other link,
// such as one planted in a shared or world-writable folder, dangling or not,
// refuses the write: another user's link would send the user's bytes to
// wherever that user chose.
struct WriteTarget {
    QByteArray path;                // the file to write, in the file system's encoding
    std::optional<QString> refusal; // why nothing may be written; path is then empty
};

WriteTarget writeTargetOf(const QString &path);

// The folder part of a path in the file system's encoding ("." for a bare name).
QByteArray parentFolder(const QByteArray &path);
