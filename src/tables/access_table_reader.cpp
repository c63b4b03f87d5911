/*
 * Lists the tables of an Access database and reads their records from the answers of a child
 * process. AccessTableReader starts one child per request; AccessAnswer wraps it and adds the
 * database path to its failures. AccessRows takes the columns and the record count while it is
 * being built, then next fetches one record's texts into buffers, and value converts a single
 * buffer when asked. So next must have returned true before value is called, and each next
 * overwrites the record before.
 */
#include "tables/table_readers.h"
#include "tables/access_reader_process.h"
#include "tables/access_reader_protocol.h"
#include "base/failure.h"
#include <QDateTime>
#include <vector>

// Microsoft Access (.mdb, .accdb) tables through libmdb, which runs in the
// child program tagloom-mdb-reader with CPU and memory limits. libmdb hands
// every value out as UTF-8 text; numbers, logicals and moments are read back
// from it.

namespace {

namespace Protocol = AccessReaderProtocol;

[[noreturn]] void failOn(const QString &path, const QString &reason)
{
    throw Failure(QStringLiteral("Cannot read Access database \"%1\". %2").arg(path, reason));
}

// Runs the child reader; its own failures come back with the file named.
class AccessAnswer {
public:
    // m_path is set before the child starts, because a failed start already needs it for the
    // message.
    AccessAnswer(const QString &path, const QStringList &arguments) : m_path(path)
    {
        guarded([&] { m_process = std::make_unique<AccessReaderProcess>(arguments); });
    }

    void setStopCheck(std::function<bool()> check) { m_process->setStopCheck(std::move(check)); }

    // The next tag; an Error message from the reader is thrown as a Failure.
    char tag()
    {
        char tag = 0;
        guarded([&] { tag = m_process->readTag(); });
        if (tag == Protocol::Error) {
            // The reason follows the tag as a text and must be read before the child is dropped.
            // If the child dies while sending it, that failure is thrown instead.
            const QString reason = QString::fromUtf8(text());
            m_process.reset();
            failOn(m_path, reason);
        }
        return tag;
    }
    qint64 number()
    {
        qint64 number = 0;
        guarded([&] { number = m_process->readNumber(); });
        return number;
    }
    QByteArray text()
    {
        QByteArray text;
        guarded([&] { m_process->readText(text); });
        return text;
    }
    void text(QByteArray &into)
    {
        guarded([&] { m_process->readText(into); });
    }
    [[noreturn]] void fail(const QString &reason)
    {
        // Dropping the process kills a child that is still running. Nothing more may be asked of
        // this object afterwards, as the other methods use m_process without testing it.
        m_process.reset();
        failOn(m_path, reason);
    }

private:
    // Runs one step on the child and rethrows its Failure with the path in front. While the
    // constructor's step is failing m_process is still null, and resetting it does no harm.
    template <typename Step> void guarded(Step step)
    {
        try {
            step();
        } catch (const Failure &failure) {
            m_process.reset();
            failOn(m_path, failure.message());
        }
    }

    QString m_path;
    std::unique_ptr<AccessReaderProcess> m_process;
};

// Decides how value parses a column's text. Money and Numeric become floating-point numbers, and a
// type code not listed is shown as text.
TableField::Kind kindOf(int type)
{
    switch (type) {
    case Protocol::Bool: return TableField::Logical;
    case Protocol::Byte:
    case Protocol::Int:
    case Protocol::LongInt: return TableField::Integer;
    case Protocol::Money:
    case Protocol::Float:
    case Protocol::Double:
    case Protocol::Numeric: return TableField::Float;
    case Protocol::DateTime: return TableField::DateTime;
    case Protocol::Memo: return TableField::Memo;
    case Protocol::Ole:
    case Protocol::Binary: return TableField::Binary;
    default: return TableField::Text;
    }
}

// The records of one table, fetched one at a time from the child reader.
class AccessRows : public TableRows {
public:
    AccessRows(const QString &path, const QString &tableName, const std::function<bool()> &openingStopCheck)
        : m_answer(path, {QStringLiteral("rows"), path, tableName})
    {
        // Until the first record, the check of whoever opens the table; from
        // then on, the rows' own.
        m_answer.setStopCheck(openingStopCheck);
        if (m_answer.tag() != Protocol::Columns) m_answer.fail(QStringLiteral("Its reader sent a damaged answer"));
        const qint64 columns = m_answer.number();
        // Checked before the count sizes the vectors below, so a damaged number cannot ask for a
        // huge allocation. Zero columns are accepted.
        if (columns < 0 || columns > 4096) m_answer.fail(QStringLiteral("Its reader sent a damaged answer"));
        for (qint64 i = 0; i < columns; ++i) {
            // The type comes before the name in the answer, so the two reads must stay in this
            // order.
            const int type = int(m_answer.number());
            m_fields.append({QString::fromUtf8(m_answer.text()), kindOf(type)});
            m_types.push_back(type);
        }
        // The check is looked up at each call, so one set later still takes effect. The lambda
        // holds this object's address, so the object must not be moved.
        m_answer.setStopCheck([this] { return m_stopCheck && m_stopCheck(); });
        // One buffer per column; next relies on this size to know how many texts a record has.
        m_buffers.resize(size_t(columns));
        m_texts.resize(size_t(columns));
        if (m_answer.tag() != Protocol::Count) m_answer.fail(QStringLiteral("Its reader sent a damaged answer"));
        m_expected = m_answer.number();
    }

    qint64 expectedCount() const override { return m_expected; }

    bool next() override
    {
        // Once End has been read, further calls must not touch the child, whose output has nothing
        // left and would be reported as a failure.
        if (m_ended) return false;
        const char tag = m_answer.tag();
        if (tag == Protocol::End) {
            m_ended = true;
            return false;
        }
        if (tag != Protocol::Row) m_answer.fail(QStringLiteral("Its reader sent a damaged answer"));
        // The texts carry no column number: they are told apart by order alone, so every one is
        // read even if its value is never asked for.
        for (QByteArray &buffer : m_buffers) m_answer.text(buffer);
        return true;
    }

    TableValue value(int i) override
    {
        if (i < 0 || i >= m_fields.size()) return {};
        const TableField::Kind kind = m_fields.at(i).kind;
        const QByteArrayView text(m_buffers[size_t(i)]);
        // Comes before the test for empty text, so an empty logical is false instead of no value.
        // "0" is false too, and other text is true.
        if (kind == TableField::Logical) return TableValue::ofLogical(text != "0" && !text.isEmpty());
        if (text.isEmpty()) return {};
        // Ole and Binary share one kind, so the stored type code has to tell them apart.
        if (m_types[size_t(i)] == Protocol::Ole) return TableValue::ofBytes({}); // shown as nothing; not read further
        bool ok = false;
        switch (kind) {
        case TableField::Integer: {
            // Text that does not parse leaves the switch and is returned as text at the end, so an
            // odd value stays visible. The floating-point and date cases do the same.
            const qlonglong number = text.toLongLong(&ok);
            if (ok) return TableValue::ofInteger(number);
            break;
        }
        case TableField::Float: {
            const double number = text.toDouble(&ok);
            if (ok) return TableValue::ofFloat(number);
            break;
        }
        case TableField::DateTime: {
            const QString value = QString::fromUtf8(text);
            const QDateTime moment = QDateTime::fromString(value, QStringLiteral("yyyy-MM-dd HH:mm:ss"));
            if (moment.isValid()) return TableValue::ofDateTime(moment.date(), moment.time());
            // A text with a date alone fails the first format and is given midnight as its time.
            const QDate date = QDate::fromString(value, QStringLiteral("yyyy-MM-dd"));
            if (date.isValid()) return TableValue::ofDateTime(date, QTime(0, 0));
            break;
        }
        case TableField::Binary:
            return TableValue::ofBytes(text);
        default:
            break;
        }
        m_texts[size_t(i)] = QString::fromUtf8(text);
        return TableValue::ofText(m_texts[size_t(i)]);
    }

private:
    AccessAnswer m_answer;
    std::vector<QByteArray> m_buffers;
    std::vector<int> m_types;
    std::vector<QString> m_texts;
    // The count the child announced. next does not compare it with the records it reads; only the
    // End tag ends them.
    qint64 m_expected = -1;
    bool m_ended = false;
};

class AccessTableReader : public TableReader {
public:
    QStringList tableNames(const QString &path) override
    {
        AccessAnswer answer(path, {QStringLiteral("tables"), path});
        answer.setStopCheck(m_stopCheck);
        QStringList names;
        // Reads a tag before each round, so an answer made of End alone gives an empty list, which
        // is then reported as a failure.
        for (char tag = answer.tag(); tag != Protocol::End; tag = answer.tag()) {
            if (tag != Protocol::Table) answer.fail(QStringLiteral("Its reader sent a damaged answer"));
            names.append(QString::fromUtf8(answer.text()));
        }
        if (names.isEmpty()) answer.fail(QStringLiteral("It holds no tables"));
        return names;
    }

    std::unique_ptr<TableRows> open(const QString &path, const QString &tableName) override
    {
        // The constructor already reads the columns and the count, so a missing reader or a
        // damaged header is thrown here and not at the first next.
        return std::make_unique<AccessRows>(path, tableName, m_stopCheck);
    }
};
} // namespace

std::unique_ptr<TableReader> makeAccessTableReader()
{
    return std::make_unique<AccessTableReader>();
}
