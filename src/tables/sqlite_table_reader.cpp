#include "tables/table_readers.h"
#include "platform/failure.h"
#include <QDateTime>
#include <sqlite3.h>

namespace {

QString quotedIdentifier(const QString &name)
{
    QString quoted = name;
    quoted.replace(u'"', QStringLiteral("\"\""));
    return u'"' + quoted + u'"';
}

// An open read-only database, closed on every way out.
class Database {
public:
    explicit Database(const QString &path) : m_path(path)
    {
        const int result = sqlite3_open_v2(path.toUtf8().constData(), &m_db, SQLITE_OPEN_READONLY, nullptr);
        if (result != SQLITE_OK) fail(QStringLiteral("Cannot open database"));
    }
    ~Database() { sqlite3_close(m_db); }
    Database(const Database &) = delete;
    Database &operator=(const Database &) = delete;

    sqlite3 *handle() const { return m_db; }

    [[noreturn]] void fail(const QString &what) const
    {
        const QString reason = m_db ? QString::fromUtf8(sqlite3_errmsg(m_db)) : QStringLiteral("out of memory");
        throw Failure(QStringLiteral("%1 \"%2\". %3").arg(what, m_path, reason));
    }

private:
    QString m_path;
    sqlite3 *m_db = nullptr;
};

class Statement {
public:
    Statement(const Database &db, const QString &sql) : m_db(db)
    {
        if (sqlite3_prepare_v2(db.handle(), sql.toUtf8().constData(), -1, &m_statement, nullptr) != SQLITE_OK)
            db.fail(QStringLiteral("Cannot read database"));
    }
    ~Statement() { sqlite3_finalize(m_statement); }
    Statement(const Statement &) = delete;
    Statement &operator=(const Statement &) = delete;

    sqlite3_stmt *handle() const { return m_statement; }

    bool step()
    {
        const int result = sqlite3_step(m_statement);
        if (result == SQLITE_ROW) return true;
        if (result == SQLITE_DONE) return false;
        m_db.fail(QStringLiteral("Cannot read database"));
    }

private:
    const Database &m_db;
    sqlite3_stmt *m_statement = nullptr;
};

// The kind of a column from its declared type, by SQLite's own affinity rules
// with the usual names for logicals and moments.
TableField::Kind kindOfDeclared(const char *declared)
{
    const QByteArray type = QByteArray(declared ? declared : "").toUpper();
    if (type.contains("BOOL")) return TableField::Logical;
    if (type.contains("DATETIME") || type.contains("TIMESTAMP")) return TableField::DateTime;
    if (type.contains("DATE")) return TableField::Date;
    if (type.contains("TIME")) return TableField::Time;
    if (type.contains("INT")) return TableField::Integer;
    if (type.contains("CHAR") || type.contains("CLOB") || type.contains("TEXT")) return TableField::Text;
    if (type.contains("BLOB")) return TableField::Binary;
    if (type.contains("REAL") || type.contains("FLOA") || type.contains("DOUB") || type.contains("NUM")
        || type.contains("DEC"))
        return TableField::Float;
    return TableField::Text;
}

// A text value of a moment column as a moment, when it reads as one.
QVariant momentFromText(const QString &text, TableField::Kind kind)
{
    switch (kind) {
    case TableField::Date: {
        const QDate date = QDate::fromString(text.left(10), Qt::ISODate);
        if (date.isValid() && text.size() == 10) return date;
        break;
    }
    case TableField::Time: {
        const QTime time = QTime::fromString(text, Qt::ISODateWithMs);
        if (time.isValid()) return time;
        break;
    }
    case TableField::DateTime: {
        QString iso = text;
        if (iso.size() > 10 && iso.at(10) == u' ') iso[10] = u'T';
        const QDateTime moment = QDateTime::fromString(iso, Qt::ISODateWithMs);
        if (moment.isValid()) return moment;
        const QDate date = QDate::fromString(text, Qt::ISODate);
        if (date.isValid()) return QDateTime(date, QTime(0, 0));
        break;
    }
    default:
        break;
    }
    return text;
}

QVariant valueOf(sqlite3_stmt *statement, int column, TableField::Kind kind)
{
    switch (sqlite3_column_type(statement, column)) {
    case SQLITE_INTEGER: {
        const qlonglong number = sqlite3_column_int64(statement, column);
        if (kind == TableField::Logical && (number == 0 || number == 1)) return number == 1;
        return number;
    }
    case SQLITE_FLOAT:
        return sqlite3_column_double(statement, column);
    case SQLITE_TEXT: {
        const auto *text = reinterpret_cast<const char *>(sqlite3_column_text(statement, column));
        const QString value = QString::fromUtf8(text, sqlite3_column_bytes(statement, column));
        if (kind == TableField::Date || kind == TableField::Time || kind == TableField::DateTime)
            return momentFromText(value, kind);
        return value;
    }
    case SQLITE_BLOB: {
        const auto *bytes = static_cast<const char *>(sqlite3_column_blob(statement, column));
        return QByteArray(bytes, sqlite3_column_bytes(statement, column));
    }
    default:
        return {};
    }
}

class SqliteTableReader : public TableReader {
public:
    QStringList tableNames(const QString &path) override
    {
        Database db(path);
        Statement statement(db, QStringLiteral(
            "SELECT name FROM sqlite_master WHERE type IN ('table', 'view') "
            "AND name NOT LIKE 'sqlite\\_%' ESCAPE '\\' ORDER BY rowid"));
        QStringList names;
        while (statement.step())
            names.append(QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(statement.handle(), 0))));
        if (names.isEmpty()) throw Failure(QStringLiteral("Database \"%1\" holds no tables").arg(path));
        return names;
    }

    TableData read(const QString &path, const QString &tableName) override
    {
        Database db(path);
        Statement statement(db, QStringLiteral("SELECT * FROM ") + quotedIdentifier(tableName));
        TableData data;
        const int columns = sqlite3_column_count(statement.handle());
        for (int column = 0; column < columns; ++column)
            data.fields.append({QString::fromUtf8(sqlite3_column_name(statement.handle(), column)),
                                kindOfDeclared(sqlite3_column_decltype(statement.handle(), column))});
        while (statement.step()) {
            QList<QVariant> record;
            record.reserve(columns);
            for (int column = 0; column < columns; ++column)
                record.append(valueOf(statement.handle(), column, data.fields.at(column).kind));
            data.records.append(std::move(record));
        }
        return data;
    }
};
} // namespace

std::unique_ptr<TableReader> makeSqliteTableReader()
{
    return std::make_unique<SqliteTableReader>();
}
