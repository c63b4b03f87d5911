#pragma once
#include "tables/table_rows.h"
#include "tables/text_collation_keys.h"
#include <QCollator>
#include <functional>
#include <memory>
#include <vector>

namespace TableOrder {
// The fields named in a text of names separated by ";" (blanks around a name
// ignored, letter case ignored), in the order given; nullopt when a name is not
// a field. An empty text names no fields.
std::optional<QList<int>> fieldIndexes(const QList<TableField> &fields, const QString &names);

// A collator for ordering texts: the locale's, letter case ignored.
QCollator textCollator(const QLocale &locale);
} // namespace TableOrder

// The order of a table's records by some of their fields, kept as an index:
// for each record only its key values (a text as its collation key) and its
// place, packed end to end in blocks, and a 32-bit reference to each record's
// entry.
// Values rank empty first, then numbers, logicals, moments, texts (by the
// collator, letter case ignored) and bytes; equal keys keep the table's order.
class TableIndex {
public:
    TableIndex(QList<int> keyFields, const QLocale &locale);
    ~TableIndex();
    TableIndex(const TableIndex &) = delete;
    TableIndex &operator=(const TableIndex &) = delete;

    void reserve(qint64 records);
    // Adds the current record of rows, found again later at position (0 or more).
    // Throws Failure when the index would pass what 32-bit references reach.
    void add(TableRows &rows, qint64 position);
    // Sorts the entries; asks stopRequested every few thousand comparisons
    // (a sort of a million texts takes seconds) and gives up with false when
    // it says to stop, the entries then in no particular order.
    bool sort(const std::function<bool()> &stopRequested = {});

    qsizetype size() const { return qsizetype(m_entries.size()); }
    qint64 position(qsizetype at) const;

private:
    char *room(size_t bytes);
    const char *entry(quint32 reference) const;
    int compare(const char *a, const char *b) const;

    QList<int> m_keys;
    TextCollationKeys m_textKeys;
    std::vector<std::unique_ptr<char[]>> m_blocks;
    char *m_free = nullptr;
    size_t m_left = 0;
    std::vector<quint32> m_entries; // block number and offset; they grow as records are added
    std::vector<char> m_packed;     // one entry being packed
};
