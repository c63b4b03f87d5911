/*
 * Tells whether a path leads to a table's own file or to a file that belongs to it. tableFileAt
 * looks up the path once, then holds the table and its neighbours in the folder against that
 * result. A name accepted by isCompanion only makes a file a candidate; sameFile has the final
 * word.
 */
#include "tables/table_files.h"
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <sys/stat.h>

namespace {

// Extensions of the files that go with a table of the same base name.
const QStringList companionSuffixes{
    QStringLiteral("dbt"), QStringLiteral("fpt"), QStringLiteral("mdx"), QStringLiteral("cdx"),
    QStringLiteral("ndx"), QStringLiteral("ntx"), QStringLiteral("idx"),  // dBASE, FoxPro, Clipper
    QStringLiteral("mb"), QStringLiteral("px"), QStringLiteral("val"), QStringLiteral("tv"),
    QStringLiteral("fam"),                                                 // Paradox
    QStringLiteral("ldb"), QStringLiteral("laccdb"),                       // Access
};
// Endings SQLite adds to the whole file name.
const QStringList companionEndings{QStringLiteral("-journal"), QStringLiteral("-wal"), QStringLiteral("-shm")};

bool isCompanion(const QFileInfo &table, const QString &name)
{
    // These endings follow the whole name: data.db gives data.db-wal, whose part after the last
    // dot, db-wal, is no companion suffix, so the test below would miss it.
    for (const QString &ending : companionEndings)
        if (name.compare(table.fileName() + ending, Qt::CaseInsensitive) == 0) return true;
    // With the table a.b.dbf, a.b.cdx splits into a.b and cdx and matches; a name whose only dot
    // comes first has no base and is refused.
    const qsizetype dot = name.lastIndexOf(u'.');
    if (dot <= 0) return false;
    return name.left(dot).compare(table.completeBaseName(), Qt::CaseInsensitive) == 0
           && companionSuffixes.contains(name.mid(dot + 1), Qt::CaseInsensitive);
}

bool sameFile(const QString &path, const struct stat &other)
{
    struct stat info {};
    return ::stat(QFile::encodeName(path).constData(), &info) == 0 && info.st_dev == other.st_dev
           && info.st_ino == other.st_ino;
}

} // namespace

std::optional<QString> tableFileAt(const QString &tablePath, const QString &path)
{
    struct stat target {};
    if (::stat(QFile::encodeName(path).constData(), &target) != 0) return std::nullopt;
    if (sameFile(tablePath, target)) return tablePath;
    const QFileInfo table(tablePath);
    const QDir folder = table.dir();
    // Hidden files are listed because the companions of a table named .a.db begin with a dot too.
    const QStringList names = folder.entryList(QDir::Files | QDir::Hidden | QDir::System);
    for (const QString &name : names)
        if (name != table.fileName() && isCompanion(table, name) && sameFile(folder.filePath(name), target))
            return folder.filePath(name);
    return std::nullopt;
}
