#include "tables/table_readers.h"
#include "platform/failure.h"
#include <QDateTime>
#include <QFile>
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

QVariant valueOf(const QByteArray &text, TableField::Kind kind)
{
    bool ok = false;
    switch (kind) {
    case TableField::Logical:
        return text != "0" && !text.isEmpty();
    case TableField::Integer: {
        const qlonglong number = text.toLongLong(&ok);
        return ok ? QVariant(number) : QVariant(QString::fromUtf8(text));
    }
    case TableField::Float: {
        const double number = text.toDouble(&ok);
        return ok ? QVariant(number) : QVariant(QString::fromUtf8(text));
    }
    case TableField::DateTime: {
        const QString value = QString::fromUtf8(text);
        const QDateTime moment = QDateTime::fromString(value, QStringLiteral("yyyy-MM-dd HH:mm:ss"));
        if (moment.isValid()) return moment;
        const QDate date = QDate::fromString(value, QStringLiteral("yyyy-MM-dd"));
        return date.isValid() ? QVariant(QDateTime(date, QTime(0, 0))) : QVariant(value);
    }
    case TableField::Binary:
        return QByteArray(text);
    default:
        return QString::fromUtf8(text);
    }
}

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

    TableData read(const QString &path, const QString &tableName) override
    {
        AccessFile file(path);
        MdbCatalogEntry *entry = nullptr;
        for (MdbCatalogEntry *candidate : file.userTables())
            if (QString::fromUtf8(candidate->object_name) == tableName) entry = candidate;
        if (!entry) file.fail(QStringLiteral("It holds no table \"%1\"").arg(tableName));

        MdbTableDef *table = mdb_read_table(entry);
        if (!table) file.fail(QStringLiteral("Table \"%1\" cannot be read").arg(tableName));
        struct TableGuard {
            MdbTableDef *table;
            ~TableGuard() { mdb_free_tabledef(table); }
        } guard{table};
        if (!mdb_read_columns(table)) file.fail(QStringLiteral("The columns of \"%1\" cannot be read").arg(tableName));
        mdb_rewind_table(table);

        TableData data;
        const int columns = int(table->num_cols);
        std::vector<QByteArray> buffers(columns, QByteArray(int(bindSize) + 1, '\0'));
        std::vector<int> lengths(columns, 0);
        for (int i = 0; i < columns; ++i) {
            auto *column = static_cast<MdbColumn *>(g_ptr_array_index(table->columns, i));
            data.fields.append({QString::fromUtf8(column->name), kindOf(column->col_type)});
            mdb_bind_column(table, i + 1, buffers[i].data(), &lengths[i]);
        }
        data.records.reserve(table->num_rows);
        while (mdb_fetch_row(table)) {
            QList<QVariant> record;
            record.reserve(columns);
            for (int i = 0; i < columns; ++i) {
                auto *column = static_cast<MdbColumn *>(g_ptr_array_index(table->columns, i));
                const TableField::Kind kind = data.fields.at(i).kind;
                if (kind == TableField::Logical) {
                    record.append(valueOf(QByteArray(buffers[i].constData()), kind));
                } else if (lengths[i] <= 0) {
                    record.append(QVariant());
                } else if (column->col_type == MDB_OLE) {
                    record.append(QByteArray()); // shown as nothing; not read further
                } else {
                    const int length = qMin(lengths[i], int(bindSize));
                    record.append(valueOf(QByteArray(buffers[i].constData(), length), kind));
                }
            }
            data.records.append(std::move(record));
        }
        if (quint64(data.records.size()) < table->num_rows)
            file.fail(QStringLiteral("Table \"%1\" is damaged: %2 of its %3 rows can be read")
                          .arg(tableName).arg(data.records.size()).arg(table->num_rows));
        return data;
    }
};
} // namespace

std::unique_ptr<TableReader> makeAccessTableReader()
{
    return std::make_unique<AccessTableReader>();
}
