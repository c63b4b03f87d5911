#pragma once
#include "tables/table_source.h"
#include <QByteArrayView>

// The readers behind readerForFile, one per kind of table file.
std::unique_ptr<TableReader> makeCsvTableReader();
std::unique_ptr<TableReader> makeSqliteTableReader();
std::unique_ptr<TableReader> makeDbfTableReader();
std::unique_ptr<TableReader> makeParadoxTableReader();
std::unique_ptr<TableReader> makeAccessTableReader();

// The kind of table a file's first bytes announce.
enum class TableFileKind { Sqlite, Access, Paradox, Dbf, Text, Unknown };
TableFileKind tableFileKindOf(QByteArrayView head);
