#pragma once
#include "tables/table_source.h"
#include <optional>

// Ordering of a table's records by the values of some of its fields.
namespace TableOrder {

// The fields named in a text of names separated by ";" (blanks around a name
// ignored, letter case ignored), in the order given; nullopt when a name is not
// a field. An empty text names no fields.
std::optional<QList<int>> fieldIndexes(const QList<TableField> &fields, const QString &names);

// Negative, zero or positive as a sorts before, with or after b: empty values
// first, then numbers, logicals, moments, texts (letter case ignored), bytes.
int compareValues(const QVariant &a, const QVariant &b);

// Record numbers sorted stably by the given fields; the table's own order when
// no fields are given.
QList<int> sortedRecords(const TableData &data, const QList<int> &fieldIndexes);

} // namespace TableOrder
