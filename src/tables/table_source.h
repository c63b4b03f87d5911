#pragma once
#include "base/failure.h"
#include "tables/table_rows.h"
#include <QElapsedTimer>
#include <QStringList>
#include <functional>
#include <memory>

// Reads one kind of table file. Failures are thrown as Failure with the
// reader's own message (without the "Table1: " prefix).
class TableReader {
public:
    virtual ~TableReader() = default;
    // Names of the tables in the file; empty for formats holding one table.
    virtual QStringList tableNames(const QString &path) = 0;
    // The table's records from its first; tableName is empty for formats holding one table.
    virtual std::unique_ptr<TableRows> open(const QString &path, const QString &tableName) = 0;

    // Asked now and then while listing the tables or opening one takes long;
    // true stops it with TableReadCancelled.
    void setStopCheck(std::function<bool()> check) { m_stopCheck = std::move(check); }

protected:
    std::function<bool()> m_stopCheck;
};

// The reader for the file, chosen by its first bytes, not its extension.
// Throws Failure when the file cannot be read or is of no known kind.
std::unique_ptr<TableReader> readerForFile(const QString &path);

// A value as the page shows it, with the user's formats as they are now.
QString displayTextOf(const QVariant &value, TableField::Kind kind);

class DisplayTexts;
class TableIndex;

// Thrown out of a walk or an ordering when the progress callback asked to stop.
struct TableReadCancelled {};

// An order names a field the table does not have.
class NoIndexFailure : public Failure {
public:
    using Failure::Failure;
};

// The table component Table1: close, name, open, order, fields, walk, display text.
// The records are read from the file one at a time as the walk goes; an order
// keeps only the key fields and each record's place. Every failure is a
// Failure whose message starts with "Table1: ".
class TableSource {
public:
    // Asked when a file holds several tables; nothing keeps no choice.
    using TableChooser = std::function<std::optional<QString>(const QStringList &tableNames)>;
    // Told how many records were read so far of how many (-1 when unknown,
    // as while the records are being sorted); asked several times a second
    // while the work goes on. Returning false stops the read with
    // TableReadCancelled.
    using Progress = std::function<bool(qint64 done, qint64 expected)>;

    TableSource();
    ~TableSource();
    TableSource(const TableSource &) = delete;
    TableSource &operator=(const TableSource &) = delete;

    void setTableChooser(TableChooser chooser) { m_chooser = std::move(chooser); }
    void setProgress(Progress progress) { m_progress = std::move(progress); }

    void close();
    bool isOpen() const { return m_rows != nullptr; }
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
    // stably by those fields' values in their types, texts by the user's
    // collation; empty keeps the table's own order. The reader orders the
    // records itself where it can; otherwise an index of the keys is sorted,
    // and let go when a walk reaches the end.
    // NoIndexFailure "Table1: No index for fields '<text>'" when a name is not a field.
    void setIndexFieldNames(const QString &names);
    QString indexFieldNames() const { return m_indexFieldNames; }

    int fieldCount() const;
    QString fieldName(int index) const;
    const QList<TableField> &fields() const;
    // The number of records the table announces; -1 when unknown.
    qint64 expectedRecordCount() const;

    void first();
    bool eof() const { return !m_rows || m_atEnd; }
    void next();
    // A field of the current record; text stays valid until the walk moves on.
    TableValue value(int field);
    QString displayText(int field);
    // The field's text in UTF-8 as the reader holds it, when it does (see
    // TableRows::utf8Text): it can be written without decoding.
    bool utf8Text(int field, QByteArrayView &utf8);
    const DisplayTexts &displayTexts() const { return *m_texts; }

private:
    bool freshRows(const QList<int> &order);
    void letCancelReachRows();
    void applyOrder(const QString &names);
    void buildIndex();
    void releaseIndex();
    void step();
    void reportProgress();

    TableChooser m_chooser;
    Progress m_progress;
    QString m_path;
    QString m_innerTable;
    QString m_indexFieldNames;
    std::unique_ptr<TableReader> m_reader;
    std::unique_ptr<TableRows> m_rows;
    bool m_rowsFresh = false; // no record taken from m_rows yet
    QList<int> m_rowsOrder;   // the key fields m_rows walks by itself; empty: the table's order
    QList<int> m_orderKeys;   // the key fields of the order set
    bool m_atEnd = true;
    bool m_onFirstRecord = false; // first() was the last move of the walk
    qint64 m_walked = 0;
    QElapsedTimer m_sinceProgress;
    std::unique_ptr<const DisplayTexts> m_texts; // the user's formats as at open
    // The order of a reader that cannot order by itself; released when a walk
    // reaches the end, built again by the next first().
    std::unique_ptr<TableIndex> m_index;
    qsizetype m_indexAt = 0;
    // Records in the order of an index over a reader that cannot seek.
    QList<QList<QVariant>> m_heldRecords;
};
