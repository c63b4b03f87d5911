#include "tables/table_source.h"
#include "tables/display_texts.h"
#include "tables/table_order.h"
#include "platform/failure.h"

namespace {
const QString prefix = QStringLiteral("Table1: ");

// Runs a reader step, putting the component's name in front of its failure.
template <typename Step>
auto prefixed(Step step) -> decltype(step())
{
    try {
        return step();
    } catch (const Failure &failure) {
        if (failure.message().startsWith(prefix)) throw;
        throw Failure(prefix + failure.message());
    } catch (const std::bad_alloc &) {
        throw Failure(prefix + QStringLiteral("Not enough memory to read the table"));
    }
}

QString findName(const QStringList &names, const QString &wanted)
{
    if (names.contains(wanted)) return wanted;
    for (const QString &name : names)
        if (name.compare(wanted, Qt::CaseInsensitive) == 0) return name;
    return {};
}
} // namespace

QString displayTextOf(const QVariant &value, TableField::Kind kind)
{
    return DisplayTexts().text(value, kind);
}

void TableSource::close()
{
    m_open = false;
    m_data = {};
    m_order.clear();
    m_cursor = 0;
}

void TableSource::setTableName(const QString &path)
{
    m_path = path;
}

void TableSource::open()
{
    if (m_open) return;
    if (m_path.isEmpty()) throw Failure(prefix + QStringLiteral("Missing TableName property"));

    TableData data = prefixed([&] {
        std::unique_ptr<TableReader> reader = readerForFile(m_path);
        const QStringList names = reader->tableNames(m_path);
        QString table;
        if (names.size() == 1) {
            table = names.first();
        } else if (!names.isEmpty()) {
            if (m_chooser) {
                if (std::optional<QString> chosen = m_chooser(names); chosen && !chosen->isEmpty())
                    m_innerTable = *chosen;
            }
            if (m_innerTable.isEmpty())
                throw Failure(QStringLiteral("No table chosen in \"%1\"").arg(m_path));
            table = findName(names, m_innerTable);
            if (table.isEmpty())
                throw Failure(QStringLiteral("Table \"%1\" not found in \"%2\"").arg(m_innerTable, m_path));
        }
        if (!table.isEmpty()) m_innerTable = table;
        return reader->read(m_path, table);
    });

    m_data = std::move(data);
    m_texts = std::make_shared<DisplayTexts>();
    m_open = true;
    m_cursor = 0;
    m_order.clear();
    try {
        applyOrder(m_indexFieldNames);
    } catch (const Failure &) {
        // The kept names do not fit this table: report it once and forget them,
        // so that the next open of this table is not refused again.
        m_indexFieldNames.clear();
        close();
        throw;
    }
}

void TableSource::setIndexFieldNames(const QString &names)
{
    if (m_open) applyOrder(names);
    m_indexFieldNames = names;
}

void TableSource::applyOrder(const QString &names)
{
    const std::optional<QList<int>> keys = TableOrder::fieldIndexes(m_data.fields, names);
    if (!keys) throw Failure(prefix + QStringLiteral("No index for fields '%1'").arg(names));
    m_order = TableOrder::sortedRecords(m_data, *keys);
    m_cursor = 0;
}

int TableSource::fieldCount() const
{
    return m_open ? int(m_data.fields.size()) : 0;
}

QString TableSource::fieldName(int index) const
{
    if (!m_open || index < 0 || index >= m_data.fields.size()) return {};
    return m_data.fields.at(index).name;
}

void TableSource::first()
{
    m_cursor = 0;
}

bool TableSource::eof() const
{
    return !m_open || m_cursor >= m_order.size();
}

void TableSource::next()
{
    if (!eof()) ++m_cursor;
}

QString TableSource::displayText(int field) const
{
    if (eof() || field < 0 || field >= m_data.fields.size()) return {};
    const QList<QVariant> &record = m_data.records.at(m_order.at(m_cursor));
    if (field >= record.size()) return {};
    return m_texts->text(record.at(field), m_data.fields.at(field).kind);
}
