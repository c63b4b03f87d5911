#pragma once
// Small table files written by the tests themselves.
#include "tables/table_source.h"
#include "base/failure.h"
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

// Opens a table file, orders it and returns its texts as tableTexts does.
inline QStringList openedTableTexts(const QString &file, const QString &order = {})
{
    TableSource source;
    source.setTableName(file);
    source.open();
    source.setIndexFieldNames(order);
    return tableTexts(source);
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

// A dBASE/FoxPro table written byte by byte.
struct DbfFixture {
    struct Field {
        QByteArray name;
        char type;
        int length;
        int decimals = 0;
        quint8 flags = 0;
    };
    quint8 version = 0x03;
    quint8 languageDriver = 0;
    QList<Field> fields;
    QList<QByteArray> records; // each with its deletion mark, fields padded by the caller

    QByteArray bytes() const
    {
        const bool visualFoxPro = version == 0x30 || version == 0x31 || version == 0x32;
        int recordLength = 1;
        for (const Field &field : fields) recordLength += field.length;
        const int headerLength = 32 + 32 * int(fields.size()) + 1 + (visualFoxPro ? 263 : 0);
        QByteArray out(32, '\0');
        out[0] = char(version);
        out[1] = char(124);
        out[2] = 3;
        out[3] = 5;
        const quint32 count = quint32(records.size());
        for (int i = 0; i < 4; ++i) out[4 + i] = char((count >> (8 * i)) & 0xFF);
        out[8] = char(headerLength & 0xFF);
        out[9] = char(headerLength >> 8);
        out[10] = char(recordLength & 0xFF);
        out[11] = char(recordLength >> 8);
        out[29] = char(languageDriver);
        for (const Field &field : fields) {
            QByteArray descriptor(32, '\0');
            descriptor.replace(0, field.name.size(), field.name);
            descriptor[11] = field.type;
            descriptor[16] = char(field.length & 0xFF);
            descriptor[17] = char(field.decimals);
            descriptor[18] = char(field.flags);
            out += descriptor;
        }
        out += '\r';
        if (visualFoxPro) out += QByteArray(263, '\0');
        for (const QByteArray &record : records) {
            if (record.size() != recordLength) qFatal("record of %d bytes, %d wanted", int(record.size()), recordLength);
            out += record;
        }
        out += '\x1a';
        return out;
    }
};

// Text padded with blanks to a fixed width, as dBASE stores it.
inline QByteArray padded(const QByteArray &text, int width, char pad = ' ', bool left = false)
{
    if (text.size() >= width) return text.left(width);
    const QByteArray fill(width - text.size(), pad);
    return left ? fill + text : text + fill;
}
