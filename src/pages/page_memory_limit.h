#pragma once
#include <QString>
#include <QtGlobal>
#include <optional>

// The table window holds the whole page in memory before it asks where to
// save it. It holds at most a quarter of the memory the machine has
// available, and never less than 64 MB or more than 1 GB (64 MB where the
// figure cannot be read): a larger page would crowd out the rest of the
// machine, and it can still be made by tagloom-gen, which streams the page to
// its file.
namespace PageMemoryLimit {

constexpr qint64 floorBytes = qint64(64) << 20;
constexpr qint64 ceilingBytes = qint64(1) << 30;

qint64 forAvailable(std::optional<qint64> availableBytes);
// MemAvailable of /proc/meminfo; nothing where it cannot be read.
std::optional<qint64> availableBytes();
// The limit for this machine as it is now.
qint64 now();

// Why the page was not made, naming the command that makes it, with the
// table file, the table inside it (when it holds several) and the order filled in.
QString tooLargeMessage(qint64 limitBytes, const QString &tablePath, const QString &innerTable, const QString &order);

} // namespace PageMemoryLimit
