#pragma once
#include "tables/table_rows.h"
#include <QCollator>
#include <memory>
#include <vector>

namespace TableOrder {
// The fields named in a text of names separated by ";" (blanks around a name
// ignored, letter case ignored), in the order given; nullopt when a name is not
// a field. An empty text names no fields.
std::optional<QList<int>> fieldIndexes(const QList<TableField> &fields, const QString &names);
} // namespace TableOrder

// The order of a table's records by some of their fields, kept as an index:
// for each record only its key values and its place, packed end to end.
// Values rank empty first, then numbers, logicals, moments, texts (by the
// collator, letter case ignored) and bytes; equal keys keep the table's order.
class TableIndex {
public:
    TableIndex(QList<int> keyFields, const QLocale &locale);
    ~TableIndex();
    TableIndex(const TableIndex &) = delete;
    TableIndex &operator=(const TableIndex &) = delete;

    void reserve(qint64 records);
    // Adds the current record of rows, found again later at position.
    void add(TableRows &rows, qint64 position);
    void sort();

    qsizetype size() const { return qsizetype(m_entries.size()); }
    qint64 position(qsizetype at) const;

private:
    char *room(size_t bytes);
    int compare(const char *a, const char *b) const;

    QList<int> m_keys;
    QCollator m_collator;
    std::vector<std::unique_ptr<char[]>> m_blocks;
    char *m_free = nullptr;
    size_t m_left = 0;
    std::vector<const char *> m_entries;
};
