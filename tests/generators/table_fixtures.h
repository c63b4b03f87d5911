#pragma once
// Small table files written by the tests themselves.
#include "generators/table_source.h"
#include "platform/failure.h"
#include <functional>
#include <QFile>
#include <QString>
#include <QStringList>
#include <sqlite3.h>

inline void writeBytes(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) qFatal("cannot write %s", qPrintable(path));
    file.write(bytes);
}

inline QByteArray readBytes(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) qFatal("cannot read %s", qPrintable(path));
    return file.readAll();
}

// Runs SQL statements against a new SQLite database at path.
inline void writeSqlite(const QString &path, const QStringList &statements)
{
    QFile::remove(path);
    sqlite3 *db = nullptr;
    if (sqlite3_open(path.toUtf8().constData(), &db) != SQLITE_OK) qFatal("cannot create %s", qPrintable(path));
    for (const QString &sql : statements) {
        char *error = nullptr;
        if (sqlite3_exec(db, sql.toUtf8().constData(), nullptr, nullptr, &error) != SQLITE_OK)
            qFatal("%s: %s", qPrintable(sql), error);
    }
    sqlite3_close(db);
}

// Every record's display texts, in the source's order, one record a line with
// fields separated by "|"; the first line holds the field names.
inline QStringList tableTexts(TableSource &source)
{
    QStringList lines;
    QStringList names;
    for (int i = 0; i < source.fieldCount(); ++i) names.append(source.fieldName(i));
    lines.append(names.join(u'|'));
    for (source.first(); !source.eof(); source.next()) {
        QStringList cells;
        for (int i = 0; i < source.fieldCount(); ++i) cells.append(source.displayText(i));
        lines.append(cells.join(u'|'));
    }
    return lines;
}

inline QString failureOf(const std::function<void()> &step)
{
    try {
        step();
    } catch (const Failure &failure) {
        return failure.message();
    }
    return QStringLiteral("<no failure>");
}
