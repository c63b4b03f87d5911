#pragma once
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <functional>
#include <memory>
#include <optional>

// One column of a table, with the kind of its values (for display and ordering).
struct TableField {
    enum Kind { Text, Integer, Float, Logical, Date, Time, DateTime, Memo, Binary };
    QString name;
    Kind kind = Text;
};

// A table read whole: its fields in column order and its records in the
// table's own order. A value is a null QVariant when empty; otherwise a
// QString, qlonglong, double, bool, QDate, QTime or QDateTime.
struct TableData {
    QList<TableField> fields;
    QList<QList<QVariant>> records;
};

// Reads one kind of table file. Failures are thrown as Failure with the
// reader's own message (without the "Table1: " prefix).
class TableReader {
public:
    virtual ~TableReader() = default;
    // Names of the tables in the file; empty for formats holding one table.
    virtual QStringList tableNames(const QString &path) = 0;
    // tableName is empty for formats holding one table.
    virtual TableData read(const QString &path, const QString &tableName) = 0;
};

// The reader for the file, chosen by its first bytes, not its extension.
// Throws Failure when the file cannot be read or is of no known kind.
std::unique_ptr<TableReader> readerForFile(const QString &path);

// A value as the page shows it: text as stored, numbers without padding,
// dates in the user's short date format, times in the long time format,
// logicals "True" and "False", empty for a null value.
QString displayTextOf(const QVariant &value, TableField::Kind kind);

class DisplayTexts;

// The table component Table1: close, name, open, order, fields, walk, display text.
// Every failure is a Failure whose message starts with "Table1: ".
class TableSource {
public:
    // Asked when a file holds several tables; nothing keeps no choice.
    using TableChooser = std::function<std::optional<QString>(const QStringList &tableNames)>;

    void setTableChooser(TableChooser chooser) { m_chooser = std::move(chooser); }

    void close();
    bool isOpen() const { return m_open; }
    void setTableName(const QString &path); // a full file path
    QString tableName() const { return m_path; }
    // The table inside a multi-table file; set by the chooser or directly (command line).
    void setInnerTableName(const QString &name) { m_innerTable = name; }
    QString innerTableName() const { return m_innerTable; }

    // "Table1: Missing TableName property" when no name is set; the reader's
    // message, prefixed, when the file cannot be read; re-applies the index
    // field names kept from before.
    void open();
    // Names separated by ";", matched without regard to case; records sorted
    // stably by those fields' values in their types; empty keeps the table's
    // own order. "Table1: No index for fields '<text>'" when a name is not a field.
    void setIndexFieldNames(const QString &names);
    QString indexFieldNames() const { return m_indexFieldNames; }

    int fieldCount() const;
    int recordCount() const { return m_open ? int(m_order.size()) : 0; } // for reserving page lines
    QString fieldName(int index) const;

    void first();
    bool eof() const;
    void next();
    QString displayText(int field) const;

private:
    void applyOrder(const QString &names);

    TableChooser m_chooser;
    QString m_path;
    QString m_innerTable;
    QString m_indexFieldNames;
    bool m_open = false;
    TableData m_data;
    std::shared_ptr<const DisplayTexts> m_texts; // the user's formats as at open
    QList<int> m_order;
    int m_cursor = 0;
};
