#include "tables/table_readers.h"
#include "tables/table_order.h"
#include "tables/moment_key.h"
#include "tables/text_collation_keys.h"
#include "base/failure.h"
#include <QDateTime>
#include <QElapsedTimer>
#include <QStringDecoder>
#include <algorithm>
#include <cstring>
#include <memory>
#include <mutex>
#include <vector>
#include <sqlite3.h>

namespace {

QString quotedIdentifier(const QString &name)
{
    QString quoted = name;
    quoted.replace(u'"', QStringLiteral("\"\""));
    return u'"' + quoted + u'"';
}

// The most memory SQLite may take in this process: a small file can hold a
// view whose working-out has no end. Temporary tables and sorts are kept in
// that memory too, so that they are bounded as well; only the sort of a
// table's own records for an order goes to temporary files (see orderBy).
constexpr sqlite3_int64 heapLimitBytes = sqlite3_int64(512) << 20;
// How many virtual machine steps pass between looks at the stop check, and
// the least time between two of them.
constexpr int stepsBetweenStopChecks = 10000;
constexpr qint64 millisecondsBetweenStopChecks = 100;
constexpr quint64 comparisonsBetweenStopChecks = 4096;

// An open read-only database, closed on every way out.
class Database {
public:
    explicit Database(const QString &path) : m_path(path)
    {
        static std::once_flag limited;
        std::call_once(limited, [] { sqlite3_hard_heap_limit64(heapLimitBytes); });
        const int result = sqlite3_open_v2(path.toUtf8().constData(), &m_db, SQLITE_OPEN_READONLY | SQLITE_OPEN_NOMUTEX, nullptr);
        if (result != SQLITE_OK) fail(QStringLiteral("Cannot open database"));
        sqlite3_exec(m_db, "PRAGMA temp_store = MEMORY", nullptr, nullptr, nullptr);
    }
    ~Database() { sqlite3_close(m_db); }
    Database(const Database &) = delete;
    Database &operator=(const Database &) = delete;

    sqlite3 *handle() const { return m_db; }

    // Makes the next failure a cancelled read: SQLite was interrupted on request.
    void markCancelled() { m_cancelled = true; }

    [[noreturn]] void fail(const QString &what) const
    {
        if (m_cancelled) throw TableReadCancelled{};
        const QString reason = m_db ? QString::fromUtf8(sqlite3_errmsg(m_db)) : QStringLiteral("out of memory");
        throw Failure(QStringLiteral("%1 \"%2\". %3").arg(what, m_path, reason));
    }

private:
    QString m_path;
    sqlite3 *m_db = nullptr;
    bool m_cancelled = false;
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

// The records of a table or view, stepped through one statement; a table
// with a row id is found again by it.
class SqliteRows : public TableRows {
public:
    SqliteRows(const QString &path, const QString &tableName)
        : m_db(path), m_utf8(QStringConverter::Utf8, QStringConverter::Flag::Stateless)
    {
        m_table = quotedIdentifier(tableName);
        const QString &table = m_table;
        if (!isView(tableName)) m_rowId = rowIdName(table);
        const QString select = m_rowId.isEmpty() ? QStringLiteral("SELECT *") : QStringLiteral("SELECT %1, *").arg(m_rowId);
        m_walk = std::make_unique<Statement>(m_db, select + QStringLiteral(" FROM ") + table);
        m_first = m_rowId.isEmpty() ? 0 : 1;
        sqlite3_stmt *statement = m_walk->handle();
        const int columns = sqlite3_column_count(statement) - m_first;
        for (int column = 0; column < columns; ++column)
            m_fields.append({QString::fromUtf8(sqlite3_column_name(statement, column + m_first)),
                             kindOfDeclared(sqlite3_column_decltype(statement, column + m_first))});
        if (!m_rowId.isEmpty())
            m_find = std::make_unique<Statement>(m_db, select + QStringLiteral(" FROM ") + table
                                                           + QStringLiteral(" WHERE ") + m_rowId + QStringLiteral(" = ?"));
        m_texts.resize(size_t(columns));
        m_variants.resize(size_t(columns));
        m_current = m_walk.get();
        m_sinceStopCheck.start();
        sqlite3_progress_handler(m_db.handle(), stepsBetweenStopChecks, &SqliteRows::onProgress, this);
    }
    ~SqliteRows() override { sqlite3_progress_handler(m_db.handle(), 0, nullptr, nullptr); }

    bool next() override
    {
        m_current = m_walk.get();
        m_onRow = m_walk->step();
        // SQLite has sorted every record before it gives the first.
        if (m_ordering) m_ordering->textKeys.release();
        return m_onRow;
    }

    std::optional<qint64> position() const override
    {
        if (m_rowId.isEmpty() || !m_onRow) return std::nullopt;
        return sqlite3_column_int64(m_current->handle(), 0);
    }

    void seek(qint64 position) override
    {
        sqlite3_stmt *find = m_find->handle();
        sqlite3_reset(find);
        sqlite3_bind_int64(find, 1, position);
        m_current = m_find.get();
        m_onRow = m_find->step();
    }

    TableValue value(int field) override
    {
        if (!m_onRow || field < 0 || field >= m_fields.size()) return {};
        return valueOf(sqlite3_column_value(m_current->handle(), field + m_first), m_fields.at(field).kind,
                       m_texts[size_t(field)], m_variants[size_t(field)]);
    }

    bool utf8Text(int field, QByteArrayView &utf8) override
    {
        if (!m_onRow || field < 0 || field >= m_fields.size()) return false;
        const TableField::Kind kind = m_fields.at(field).kind;
        if (kind == TableField::Date || kind == TableField::Time || kind == TableField::DateTime) return false;
        sqlite3_value *value = sqlite3_column_value(m_current->handle(), field + m_first);
        if (sqlite3_value_type(value) != SQLITE_TEXT) return false;
        const auto *bytes = reinterpret_cast<const char *>(sqlite3_value_text(value));
        utf8 = QByteArrayView(bytes, sqlite3_value_bytes(value));
        return !utf8.isEmpty();
    }

    // SQLite sorts the records by one key a field, worked out once per
    // record, that orders as the index of keys would (TableIndex), with the
    // row id last so that equal keys keep the table's order. Its sort spills
    // to temporary files rather than the heap: they hold little more than
    // the table itself, and the records come back in order without seeking
    // each one. The keys compare through a collation of our own, for SQLite's
    // sort runs no steps of its own: its comparisons look at the stop check.
    bool orderBy(const QList<int> &keyFields, const QLocale &locale) override
    {
        if (m_rowId.isEmpty()) return false;
        m_ordering = std::make_unique<Ordering>(locale);
        sqlite3 *db = m_db.handle();
        m_ordering->keysAsCharacters = !storesUtf8(db);
        bool registered = sqlite3_exec(db, "PRAGMA temp_store = FILE", nullptr, nullptr, nullptr) == SQLITE_OK
                          && sqlite3_create_function_v2(db, keyFunction, 2, SQLITE_UTF8 | SQLITE_DETERMINISTIC, this,
                                                        &SqliteRows::keyOf, nullptr, nullptr, nullptr)
                                 == SQLITE_OK;
        for (int encoding : {SQLITE_UTF8, SQLITE_UTF16LE, SQLITE_UTF16BE})
            registered = registered
                         && sqlite3_create_collation_v2(db, keyFunction, encoding, this, &SqliteRows::compareKeys, nullptr)
                                == SQLITE_OK;
        if (!registered) m_db.fail(QStringLiteral("Cannot read database"));
        QStringList terms;
        for (int field : keyFields) {
            const QString arguments = u'(' + quotedIdentifier(m_fields.at(field).name) + QStringLiteral(", ")
                                      + QString::number(int(m_fields.at(field).kind)) + QStringLiteral(") COLLATE ");
            terms << QLatin1String(keyFunction) + arguments + QLatin1String(keyFunction);
        }
        terms << m_rowId;
        m_walk = std::make_unique<Statement>(m_db, QStringLiteral("SELECT %1, * FROM %2 ORDER BY %3")
                                                       .arg(m_rowId, m_table, terms.join(QStringLiteral(", "))));
        m_current = m_walk.get();
        return true;
    }

private:
    // Non-zero interrupts the statement being stepped.
    static int onProgress(void *rows)
    {
        auto *self = static_cast<SqliteRows *>(rows);
        if (!self->m_stopCheck || self->m_sinceStopCheck.elapsed() < millisecondsBetweenStopChecks) return 0;
        self->m_sinceStopCheck.restart();
        if (!self->m_stopCheck()) return 0;
        self->m_db.markCancelled();
        return 1;
    }

    // A name for the row id that no column hides; empty for tables without one.
    // A view's row id reads as null in every record, so it cannot find one again.
    bool isView(const QString &name) const
    {
        const Statement lookup(m_db, QStringLiteral("SELECT 1 FROM sqlite_master WHERE type = 'view' AND name = ?"));
        const QByteArray utf8 = name.toUtf8();
        sqlite3_bind_text(lookup.handle(), 1, utf8.constData(), int(utf8.size()), SQLITE_STATIC);
        return sqlite3_step(lookup.handle()) == SQLITE_ROW;
    }

    QString rowIdName(const QString &table) const
    {
        QStringList columns;
        {
            const Statement all(m_db, QStringLiteral("SELECT * FROM %1 LIMIT 0").arg(table));
            for (int i = 0; i < sqlite3_column_count(all.handle()); ++i)
                columns.append(QString::fromUtf8(sqlite3_column_name(all.handle(), i)));
        }
        for (const char *name : {"rowid", "_rowid_", "oid"}) {
            if (columns.contains(QLatin1String(name), Qt::CaseInsensitive)) continue; // a column answers instead
            sqlite3_stmt *probe = nullptr;
            const QByteArray sql = QStringLiteral("SELECT %1 FROM %2 LIMIT 0").arg(QLatin1String(name), table).toUtf8();
            const bool usable = sqlite3_prepare_v2(m_db.handle(), sql.constData(), -1, &probe, nullptr) == SQLITE_OK;
            sqlite3_finalize(probe);
            return usable ? QString::fromLatin1(name) : QString();
        }
        return {};
    }

    // A text as the walk shows it.
    QString &decoded(QByteArrayView bytes, QString &text)
    {
        text.resize(bytes.size());
        QChar *end = m_utf8.appendToBuffer(text.data(), bytes);
        text.truncate(end - text.constData());
        return text;
    }

    TableValue valueOf(sqlite3_value *value, TableField::Kind kind, QString &text, QVariant &moment)
    {
        switch (sqlite3_value_type(value)) {
        case SQLITE_INTEGER: {
            const qint64 number = sqlite3_value_int64(value);
            if (kind == TableField::Logical && (number == 0 || number == 1)) return TableValue::ofLogical(number == 1);
            return TableValue::ofInteger(number);
        }
        case SQLITE_FLOAT:
            return TableValue::ofFloat(sqlite3_value_double(value));
        case SQLITE_TEXT: {
            const auto *bytes = reinterpret_cast<const char *>(sqlite3_value_text(value));
            const QByteArrayView utf8(bytes, sqlite3_value_bytes(value));
            if (kind == TableField::Date)
                if (const QDate date = isoDate(utf8); date.isValid()) return TableValue::ofDate(date);
            decoded(utf8, text);
            if (kind == TableField::Date || kind == TableField::Time || kind == TableField::DateTime) {
                moment = momentFromText(text, kind);
                return TableValue::of(moment);
            }
            return TableValue::ofText(text);
        }
        case SQLITE_BLOB: {
            const auto *bytes = static_cast<const char *>(sqlite3_value_blob(value));
            return TableValue::ofBytes(QByteArrayView(bytes, sqlite3_value_bytes(value)));
        }
        default:
            return {};
        }
    }

    // A date written as yyyy-MM-dd and nothing else; invalid for any other text.
    static QDate isoDate(QByteArrayView text)
    {
        if (text.size() != 10 || text[4] != '-' || text[7] != '-') return {};
        int numbers[3] = {0, 0, 0};
        const int starts[3] = {0, 5, 8}, ends[3] = {4, 7, 10};
        for (int part = 0; part < 3; ++part) {
            for (int i = starts[part]; i < ends[part]; ++i) {
                if (text[i] < '0' || text[i] > '9') return {};
                numbers[part] = numbers[part] * 10 + (text[i] - '0');
            }
        }
        return QDate(numbers[0], numbers[1], numbers[2]);
    }

    // What ordering needs: the texts' collation keys and room to decode a
    // value and to build its key.
    struct Ordering {
        explicit Ordering(const QLocale &locale) : textKeys(locale) {}
        RememberedCollationKeys textKeys;
        QString text;
        QVariant moment;
        std::vector<char> key;
        // A database that keeps its texts in UTF-16 turns the keys into UTF-16
        // as if they were UTF-8: there each byte is written as the character
        // of that number, which keeps the order of the bytes.
        bool keysAsCharacters = false;
        quint64 comparisons = 0;
        bool stopping = false;
    };
    static constexpr const char *keyFunction = "tagloom_key";

    static bool storesUtf8(sqlite3 *db)
    {
        sqlite3_stmt *pragma = nullptr;
        bool utf8 = true;
        if (sqlite3_prepare_v2(db, "PRAGMA encoding", -1, &pragma, nullptr) == SQLITE_OK && sqlite3_step(pragma) == SQLITE_ROW)
            utf8 = qstrcmp(reinterpret_cast<const char *>(sqlite3_column_text(pragma, 0)), "UTF-8") == 0;
        sqlite3_finalize(pragma);
        return utf8;
    }

    // Keys compare byte by byte, a key that begins another first; in UTF-16
    // each character is one key byte with a zero beside it, so the bytes keep
    // their order there too. Once the stop check says stop, the comparisons
    // end the sort quickly and the statement is interrupted.
    static int compareKeys(void *rows, int leftLength, const void *left, int rightLength, const void *right)
    {
        auto *self = static_cast<SqliteRows *>(rows);
        Ordering &o = *self->m_ordering;
        if (o.stopping) return 0;
        if (++o.comparisons % comparisonsBetweenStopChecks == 0 && onProgress(self)) {
            o.stopping = true;
            sqlite3_interrupt(self->m_db.handle());
            return 0;
        }
        const int common = std::min(leftLength, rightLength);
        const int bytes = common > 0 ? std::memcmp(left, right, size_t(common)) : 0;
        return bytes != 0 ? bytes : leftLength - rightLength;
    }

    TableValue orderedValue(sqlite3_value **arguments)
    {
        const auto kind = TableField::Kind(sqlite3_value_int(arguments[1]));
        return valueOf(arguments[0], kind, m_ordering->text, m_ordering->moment);
    }

    // A value that orders among the values of a field as TableIndex orders
    // them. SQLite puts NULL first, then numbers by value, then texts (of a
    // function, compared byte by byte, a text that begins another first):
    // nothing is NULL, numbers are as stored, and a value of a later rank is
    // a "text" of the rank (as TableIndex ranks values) followed by bytes that
    // compare as the values do. Texts rather than blobs, for SQLite's sort
    // compares a first key that is a text faster.
    static void keyOf(sqlite3_context *context, int, sqlite3_value **arguments)
    {
        auto *self = static_cast<SqliteRows *>(sqlite3_user_data(context));
        const TableValue value = self->orderedValue(arguments);
        std::vector<char> &key = self->m_ordering->key;
        key.clear();
        switch (value.type) {
        case TableValue::Empty:
            sqlite3_result_null(context);
            return;
        case TableValue::Integer:
        case TableValue::Float:
            sqlite3_result_value(context, arguments[0]);
            return;
        case TableValue::Logical:
            key = {2, char(value.logical ? 1 : 0)};
            break;
        case TableValue::Date:
        case TableValue::Time:
        case TableValue::DateTime: {
            // The milliseconds go high byte first, with the sign bit flipped.
            const quint64 moment = quint64(MomentKey::of(value).milliseconds()) ^ (quint64(1) << 63);
            key.push_back(3);
            for (int shift = 56; shift >= 0; shift -= 8) key.push_back(char(moment >> shift));
            break;
        }
        case TableValue::Text: {
            // Texts compare as the walk shows them, by the user's collation.
            const QByteArrayView collationKey = self->m_ordering->textKeys.keyOf(value.text);
            key.push_back(4);
            key.insert(key.end(), collationKey.begin(), collationKey.end());
            break;
        }
        case TableValue::Bytes:
            key.push_back(5);
            key.insert(key.end(), value.bytes.begin(), value.bytes.end());
            break;
        }
        if (self->m_ordering->keysAsCharacters) widenToCharacters(key);
        sqlite3_result_text64(context, key.data(), sqlite3_uint64(key.size()), SQLITE_TRANSIENT, SQLITE_UTF8);
    }

    // Each byte of 0x80 and above as the UTF-8 of the character of that number.
    static void widenToCharacters(std::vector<char> &key)
    {
        const size_t high = size_t(std::count_if(key.begin(), key.end(), [](char byte) { return byte < 0; }));
        if (high == 0) return;
        size_t to = key.size() + high;
        key.resize(to);
        for (size_t from = key.size() - high; from-- > 0;) {
            const auto byte = static_cast<unsigned char>(key[from]);
            if (byte < 0x80) {
                key[--to] = char(byte);
            } else {
                key[--to] = char(0x80 | (byte & 0x3F));
                key[--to] = char(0xC0 | (byte >> 6));
            }
        }
    }

    Database m_db;
    QStringDecoder m_utf8;
    QString m_table;
    QString m_rowId;
    int m_first = 0;
    std::unique_ptr<Statement> m_walk;
    std::unique_ptr<Statement> m_find;
    std::unique_ptr<Ordering> m_ordering;
    Statement *m_current = nullptr;
    bool m_onRow = false;
    std::vector<QString> m_texts;
    std::vector<QVariant> m_variants;
    QElapsedTimer m_sinceStopCheck;
};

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

    std::unique_ptr<TableRows> open(const QString &path, const QString &tableName) override
    {
        return std::make_unique<SqliteRows>(path, tableName);
    }
};
} // namespace

std::unique_ptr<TableReader> makeSqliteTableReader()
{
    return std::make_unique<SqliteTableReader>();
}
