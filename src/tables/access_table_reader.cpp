#include "tables/table_readers.h"
#include "platform/failure.h"
#include <QDateTime>
#include <QFile>
#include <clocale>
#include <locale.h>
#include <vector>

#include <glib.h>
#include <mdbtools.h>

// Microsoft Access (.mdb, .accdb) tables through libmdb. libmdb hands every
// value out as UTF-8 text; numbers, logicals and moments are read back from it.

namespace {

constexpr size_t bindSize = 65536; // the longest text or memo value taken whole

class AccessFile {
public:
    explicit AccessFile(const QString &path) : m_path(path)
    {
        m_mdb = mdb_open(QFile::encodeName(path).constData(), MDB_NOFLAGS);
        if (!m_mdb) fail(QStringLiteral("It is not a readable Access database"));
        const qint64 pageSize = m_mdb->fmt ? m_mdb->fmt->pg_size : 0;
        if (pageSize <= 0 || QFile(path).size() % pageSize != 0) fail(QStringLiteral("The file is cut short"));
        mdb_set_bind_size(m_mdb, bindSize);
        mdb_set_date_fmt(m_mdb, "%Y-%m-%d %H:%M:%S");
        mdb_set_shortdate_fmt(m_mdb, "%Y-%m-%d");
        mdb_set_boolean_fmt_numbers(m_mdb);
        if (!mdb_read_catalog(m_mdb, MDB_TABLE)) fail(QStringLiteral("Its list of tables cannot be read"));
    }
    ~AccessFile() { mdb_close(m_mdb); }
    AccessFile(const AccessFile &) = delete;
    AccessFile &operator=(const AccessFile &) = delete;

    MdbHandle *handle() const { return m_mdb; }

    [[noreturn]] void fail(const QString &reason) const
    {
        throw Failure(QStringLiteral("Cannot read Access database \"%1\". %2").arg(m_path, reason));
    }

    // The catalog entries of the user's tables, in catalog order.
    std::vector<MdbCatalogEntry *> userTables() const
    {
        std::vector<MdbCatalogEntry *> tables;
        for (guint i = 0; i < m_mdb->num_catalog; ++i) {
            auto *entry = static_cast<MdbCatalogEntry *>(g_ptr_array_index(m_mdb->catalog, i));
            if (entry && entry->object_type == MDB_TABLE && mdb_is_user_table(entry)) tables.push_back(entry);
        }
        return tables;
    }

private:
    QString m_path;
    MdbHandle *m_mdb = nullptr;
};

TableField::Kind kindOf(int type)
{
    switch (type) {
    case MDB_BOOL: return TableField::Logical;
    case MDB_BYTE:
    case MDB_INT:
    case MDB_LONGINT: return TableField::Integer;
    case MDB_MONEY:
    case MDB_FLOAT:
    case MDB_DOUBLE:
    case MDB_NUMERIC: return TableField::Float;
    case MDB_DATETIME: return TableField::DateTime;
    case MDB_MEMO: return TableField::Memo;
    case MDB_OLE:
    case MDB_BINARY: return TableField::Binary;
    default: return TableField::Text;
    }
}

// libmdb writes numbers with the C library's decimal point, which follows
// LC_NUMERIC once the application has set the user's locale ("1,5" under
// ru_RU); its rows are fetched with the C locale for this thread only.
class CNumericLocale {
public:
    CNumericLocale() : m_previous(uselocale(cLocale())) {}
    ~CNumericLocale() { uselocale(m_previous); }
    CNumericLocale(const CNumericLocale &) = delete;
    CNumericLocale &operator=(const CNumericLocale &) = delete;

private:
    static locale_t cLocale()
    {
        static const locale_t c = newlocale(LC_ALL_MASK, "C", locale_t(0));
        return c ? c : LC_GLOBAL_LOCALE;
    }
    locale_t m_previous;
};

// The records of one table, fetched one at a time.
class AccessRows : public TableRows {
public:
    AccessRows(const QString &path, const QString &tableName) : m_file(path), m_tableName(tableName)
    {
        MdbCatalogEntry *entry = nullptr;
        for (MdbCatalogEntry *candidate : m_file.userTables())
            if (QString::fromUtf8(candidate->object_name) == tableName) entry = candidate;
        if (!entry) m_file.fail(QStringLiteral("It holds no table \"%1\"").arg(tableName));

        m_table = mdb_read_table(entry);
        if (!m_table) m_file.fail(QStringLiteral("Table \"%1\" cannot be read").arg(tableName));
        if (!mdb_read_columns(m_table)) m_file.fail(QStringLiteral("The columns of \"%1\" cannot be read").arg(tableName));
        mdb_rewind_table(m_table);

        const int columns = int(m_table->num_cols);
        m_buffers.assign(size_t(columns), QByteArray(int(bindSize) + 1, '\0'));
        m_lengths.assign(size_t(columns), 0);
        m_texts.resize(size_t(columns));
        m_variants.resize(size_t(columns));
        for (int i = 0; i < columns; ++i) {
            auto *column = static_cast<MdbColumn *>(g_ptr_array_index(m_table->columns, i));
            m_fields.append({QString::fromUtf8(column->name), kindOf(column->col_type)});
            m_types.push_back(column->col_type);
            mdb_bind_column(m_table, i + 1, m_buffers[size_t(i)].data(), &m_lengths[size_t(i)]);
        }
    }
    ~AccessRows() override
    {
        if (m_table) mdb_free_tabledef(m_table);
    }

    qint64 expectedCount() const override { return qint64(m_table->num_rows); }

    bool next() override
    {
        bool fetched = false;
        {
            const CNumericLocale numbers;
            fetched = mdb_fetch_row(m_table);
        }
        if (fetched) {
            ++m_fetched;
            return true;
        }
        if (quint64(m_fetched) < m_table->num_rows)
            m_file.fail(QStringLiteral("Table \"%1\" is damaged: %2 of its %3 rows can be read")
                            .arg(m_tableName).arg(m_fetched).arg(m_table->num_rows));
        return false;
    }

    TableValue value(int i) override
    {
        if (i < 0 || i >= m_fields.size()) return {};
        const TableField::Kind kind = m_fields.at(i).kind;
        const QByteArray &buffer = m_buffers[size_t(i)];
        if (kind == TableField::Logical) {
            const QByteArrayView text(buffer.constData());
            return TableValue::ofLogical(text != "0" && !text.isEmpty());
        }
        const int length = qMin(m_lengths[size_t(i)], int(bindSize));
        if (length <= 0) return {};
        if (m_types[size_t(i)] == MDB_OLE) return TableValue::ofBytes({}); // shown as nothing; not read further
        const QByteArrayView text(buffer.constData(), length);
        bool ok = false;
        switch (kind) {
        case TableField::Integer: {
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
    AccessFile m_file;
    QString m_tableName;
    MdbTableDef *m_table = nullptr;
    std::vector<QByteArray> m_buffers;
    std::vector<int> m_lengths;
    std::vector<int> m_types;
    std::vector<QString> m_texts;
    std::vector<QVariant> m_variants;
    qint64 m_fetched = 0;
};

class AccessTableReader : public TableReader {
public:
    QStringList tableNames(const QString &path) override
    {
        AccessFile file(path);
        QStringList names;
        for (MdbCatalogEntry *entry : file.userTables()) names.append(QString::fromUtf8(entry->object_name));
        if (names.isEmpty()) file.fail(QStringLiteral("It holds no tables"));
        return names;
    }

    std::unique_ptr<TableRows> open(const QString &path, const QString &tableName) override
    {
        return std::make_unique<AccessRows>(path, tableName);
    }
};
} // namespace

std::unique_ptr<TableReader> makeAccessTableReader()
{
    return std::make_unique<AccessTableReader>();
}
