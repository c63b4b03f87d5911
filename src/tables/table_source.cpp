#include "tables/table_source.h"
#include "tables/display_texts.h"
#include "tables/table_order.h"
#include "base/date_time_texts.h"
#include "base/failure.h"

namespace {
const QString prefix = QStringLiteral("Table1: ");
constexpr qint64 progressEvery = 4096;
constexpr qint64 recordsBetweenClockLooks = 16;
constexpr qint64 millisecondsBetweenReports = 50;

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

const QList<TableField> noFields;
} // namespace

QString displayTextOf(const QVariant &value, TableField::Kind kind)
{
    return DisplayTexts().text(value, kind);
}

TableSource::TableSource()
{
    m_sinceProgress.start();
}
TableSource::~TableSource() = default;

void TableSource::close()
{
    m_rows.reset();
    m_reader.reset();
    m_index.reset();
    m_heldRecords = {};
    m_texts.reset();
    m_atEnd = true;
    m_onFirstRecord = false;
    m_rowsFresh = false;
    m_rowsOrder.clear();
    m_orderKeys.clear();
    m_indexAt = 0;
}

void TableSource::setTableName(const QString &path)
{
    m_path = path;
}

void TableSource::open()
{
    if (m_rows) return;
    if (m_path.isEmpty()) throw Failure(prefix + QStringLiteral("Missing TableName property"));

    prefixed([&] {
        std::unique_ptr<TableReader> reader = readerForFile(m_path);
        reader->setStopCheck([this] { return m_progress && !m_progress(0, -1); });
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
        m_rows = reader->open(m_path, table);
        m_reader = std::move(reader);
    });
    letCancelReachRows();
    m_rowsFresh = true;
    m_texts = std::make_unique<DisplayTexts>();
    try {
        applyOrder(m_indexFieldNames);
        first();
    } catch (const NoIndexFailure &) {
        // Kept names that do not fit this table are reported once and
        // forgotten, so that the next open of this table is not refused again.
        m_indexFieldNames.clear();
        close();
        throw;
    } catch (...) {
        // Whatever ends the open (a failure, a cancel) leaves the table closed.
        close();
        throw;
    }
}

void TableSource::setIndexFieldNames(const QString &names)
{
    if (m_rows) {
        // The order open just applied, with the walk still on its first
        // record: the table is not read and sorted a second time.
        const std::optional<QList<int>> keys = TableOrder::fieldIndexes(m_rows->fields(), names);
        if (!keys || *keys != m_orderKeys || !m_onFirstRecord) {
            applyOrder(names);
            first();
        }
    }
    m_indexFieldNames = names;
}

// Makes m_rows a reader from its first record, walking in the order of
// those key fields by itself; false when the reader cannot order them (the
// rows are then fresh, in the table's own order).
bool TableSource::freshRows(const QList<int> &order)
{
    if (m_rowsFresh && m_rowsOrder == order) return true;
    if (!m_rowsFresh || !m_rowsOrder.isEmpty()) {
        prefixed([&] { m_rows = m_reader->open(m_path, m_innerTable); });
        letCancelReachRows();
        m_rowsFresh = true;
        m_rowsOrder.clear();
    }
    if (order.isEmpty()) return true;
    if (!prefixed([&] { return m_rows->orderBy(order, DateTimeTexts::locale()); })) return false;
    m_rowsOrder = order;
    return true;
}

// A long wait inside the reader asks the progress callback too.
void TableSource::letCancelReachRows()
{
    m_rows->setStopCheck([this] { return m_progress && !m_progress(m_walked, m_rows->expectedCount()); });
}

void TableSource::applyOrder(const QString &names)
{
    const std::optional<QList<int>> keys = TableOrder::fieldIndexes(m_rows->fields(), names);
    if (!keys) throw NoIndexFailure(prefix + QStringLiteral("No index for fields '%1'").arg(names));
    releaseIndex();
    m_orderKeys = *keys;
    m_onFirstRecord = false;
}

void TableSource::buildIndex()
{
    auto index = std::make_unique<TableIndex>(m_orderKeys, DateTimeTexts::locale());
    QList<QList<QVariant>> held;
    m_rowsFresh = false;
    m_walked = 0;
    prefixed([&] {
        index->reserve(m_rows->expectedCount());
        const int count = int(m_rows->fields().size());
        while (m_rows->next()) {
            const std::optional<qint64> position = m_rows->position();
            if (position) {
                index->add(*m_rows, *position);
            } else {
                // A reader that only goes forward: the records are kept in memory.
                QList<QVariant> record;
                record.reserve(count);
                for (int i = 0; i < count; ++i) record.append(m_rows->value(i).toVariant());
                held.append(std::move(record));
                index->add(*m_rows, held.size() - 1);
            }
            ++m_walked;
            reportProgress();
        }
        // The sort's length is not known ahead: told as an unknown total.
        if (!index->sort([this] { return m_progress && !m_progress(m_walked, -1); })) throw TableReadCancelled{};
    });
    m_index = std::move(index);
    m_heldRecords = std::move(held);
}

void TableSource::releaseIndex()
{
    if (m_index && m_rows) m_rows->walkEnded();
    m_index.reset();
    m_heldRecords = {};
    m_indexAt = 0;
}

// Asked every few thousand records, and every few dozen milliseconds of a
// slow read, so that a stop is heard at once whatever a record costs.
void TableSource::reportProgress()
{
    if (!m_progress) return;
    if (m_walked % progressEvery != 0
        && (m_walked % recordsBetweenClockLooks != 0 || !m_sinceProgress.hasExpired(millisecondsBetweenReports)))
        return;
    m_sinceProgress.start();
    if (!m_progress(m_walked, m_rows->expectedCount())) throw TableReadCancelled{};
}

int TableSource::fieldCount() const
{
    return m_rows ? int(m_rows->fields().size()) : 0;
}

QString TableSource::fieldName(int index) const
{
    if (!m_rows || index < 0 || index >= m_rows->fields().size()) return {};
    return m_rows->fields().at(index).name;
}

const QList<TableField> &TableSource::fields() const
{
    return m_rows ? m_rows->fields() : noFields;
}

qint64 TableSource::expectedRecordCount() const
{
    if (m_index) return m_index->size();
    return m_rows ? m_rows->expectedCount() : 0;
}

void TableSource::first()
{
    if (!m_rows) return;
    // Already there: a reader that orders by itself would sort its records again.
    if (m_onFirstRecord) return;
    m_walked = 0;
    if (!m_index && !freshRows(m_orderKeys)) buildIndex();
    if (m_index) m_indexAt = -1;
    step();
    m_onFirstRecord = true;
}

void TableSource::next()
{
    if (eof()) return;
    m_onFirstRecord = false;
    step();
}

void TableSource::step()
{
    if (m_index) {
        ++m_indexAt;
        m_atEnd = m_indexAt >= m_index->size();
        if (!m_atEnd && m_heldRecords.isEmpty()) {
            if (const qsizetype ahead = m_rows->readAheadCount(); ahead > 0 && m_indexAt % ahead == 0) {
                std::vector<qint64> positions;
                positions.reserve(size_t(ahead));
                for (qsizetype at = m_indexAt; at < m_index->size() && at < m_indexAt + ahead; ++at)
                    positions.push_back(m_index->position(at));
                prefixed([&] { m_rows->readAhead(positions); });
            }
            const qint64 position = m_index->position(m_indexAt);
            prefixed([&] { m_rows->seek(position); });
        }
        if (m_atEnd) releaseIndex(); // the next first() orders the records again
    } else {
        m_rowsFresh = false;
        m_atEnd = !prefixed([&] { return m_rows->next(); });
    }
    if (!m_atEnd) {
        ++m_walked;
        reportProgress();
    }
}

TableValue TableSource::value(int field)
{
    if (eof() || field < 0 || field >= m_rows->fields().size()) return {};
    if (m_index && !m_heldRecords.isEmpty()) {
        const QList<QVariant> &record = m_heldRecords.at(m_index->position(m_indexAt));
        return field < record.size() ? TableValue::of(record.at(field)) : TableValue();
    }
    return prefixed([&] { return m_rows->value(field); });
}

bool TableSource::utf8Text(int field, QByteArrayView &utf8)
{
    if (eof() || (m_index && !m_heldRecords.isEmpty())) return false;
    return m_rows->utf8Text(field, utf8);
}

QString TableSource::displayText(int field)
{
    if (eof() || field < 0 || field >= m_rows->fields().size()) return {};
    QString scratch;
    return m_texts->text(value(field), m_rows->fields().at(field).kind, scratch).toString();
}
