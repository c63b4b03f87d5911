#pragma once
#include <QByteArrayView>
#include <QDate>
#include <QList>
#include <QLocale>
#include <QString>
#include <QStringView>
#include <QTime>
#include <QVariant>
#include <functional>
#include <optional>
#include <vector>

// One column of a table, with the kind of its values (for display and ordering).
struct TableField {
    enum Kind { Text, Integer, Float, Logical, Date, Time, DateTime, Memo, Binary };
    QString name;
    Kind kind = Text;
};

// One value of the current record. Text and bytes are views into the reader's
// own buffers, valid until the reader moves to another record.
struct TableValue {
    enum Type : quint8 { Empty, Text, Integer, Float, Logical, Date, Time, DateTime, Bytes };
    Type type = Empty;
    bool logical = false;
    qint64 integer = 0;
    double number = 0;
    QDate date;
    QTime time;
    QStringView text;
    QByteArrayView bytes;

    static TableValue ofText(QStringView text)
    {
        TableValue v;
        if (!text.isEmpty()) { v.type = Text; v.text = text; }
        return v;
    }
    static TableValue ofInteger(qint64 n) { TableValue v; v.type = Integer; v.integer = n; return v; }
    static TableValue ofFloat(double n) { TableValue v; v.type = Float; v.number = n; return v; }
    static TableValue ofLogical(bool b) { TableValue v; v.type = Logical; v.logical = b; return v; }
    static TableValue ofDate(QDate d) { TableValue v; if (d.isValid()) { v.type = Date; v.date = d; } return v; }
    static TableValue ofTime(QTime t) { TableValue v; if (t.isValid()) { v.type = Time; v.time = t; } return v; }
    static TableValue ofDateTime(QDate d, QTime t)
    {
        TableValue v;
        if (d.isValid() && t.isValid()) { v.type = DateTime; v.date = d; v.time = t; }
        return v;
    }
    static TableValue ofBytes(QByteArrayView b) { TableValue v; v.type = Bytes; v.bytes = b; return v; }

    // A value held in a QVariant (a null one is empty); the view stays valid
    // as long as the variant does.
    static TableValue of(const QVariant &value);
    QVariant toVariant() const;
};

// The records of one table, read one at a time in the table's own order.
// Failures are thrown as Failure with the reader's own message.
class TableRows {
public:
    virtual ~TableRows() = default;

    const QList<TableField> &fields() const { return m_fields; }
    // The number of records the table announces; -1 when unknown.
    virtual qint64 expectedCount() const { return -1; }

    // Makes the next record the current one; false after the last.
    virtual bool next() = 0;
    // A field of the current record.
    virtual TableValue value(int field) = 0;

    // The text of a field of the current record as the reader holds it in
    // UTF-8, when it does and the text is not empty: value() gives the same
    // text decoded by a stateless QStringDecoder. False otherwise.
    virtual bool utf8Text(int field, QByteArrayView &utf8)
    {
        Q_UNUSED(field);
        Q_UNUSED(utf8);
        return false;
    }

    // Where the current record lies, to come back to it with seek; nullopt
    // when the reader can only go forward.
    virtual std::optional<qint64> position() const { return std::nullopt; }
    // Makes the record at a position taken from position() the current one.
    virtual void seek(qint64 position) { Q_UNUSED(position); }

    // How many records the reader reads ahead of the seeks of an ordered
    // walk at once; 0 when it does not.
    virtual qsizetype readAheadCount() const { return 0; }
    // Told the positions the next seeks will go to, in the walk's order.
    virtual void readAhead(const std::vector<qint64> &positions) { Q_UNUSED(positions); }
    // The ordered walk is over: what was read ahead for it may go. The
    // current record is then undefined until the next seek or next().
    virtual void walkEnded() {}

    // Makes the walk follow the values of some fields, as TableIndex orders
    // them, with texts by the locale's collation; asked before the first
    // record is taken. False when the reader cannot order its records itself.
    virtual bool orderBy(const QList<int> &keyFields, const QLocale &locale)
    {
        Q_UNUSED(keyFields);
        Q_UNUSED(locale);
        return false;
    }

    // Asked now and then while the reader waits on a long piece of work of its
    // own (a sort, a view being worked out); true stops the read with
    // TableReadCancelled.
    void setStopCheck(std::function<bool()> check) { m_stopCheck = std::move(check); }

protected:
    std::function<bool()> m_stopCheck;
    QList<TableField> m_fields;
};
