#pragma once
#include "tables/table_source.h"
#include <QByteArrayView>

// The readers behind readerForFile, one per kind of table file. The CSV
// reader reads its file in pieces of that many bytes.
std::unique_ptr<TableReader> makeCsvTableReader(qsizetype pieceBytes = qsizetype(1) << 20);
std::unique_ptr<TableReader> makeSqliteTableReader();
std::unique_ptr<TableReader> makeDbfTableReader();
std::unique_ptr<TableReader> makeParadoxTableReader();
std::unique_ptr<TableReader> makeAccessTableReader();

// The kind of table a file's first bytes announce.
enum class TableFileKind { Sqlite, Access, Paradox, Dbf, Text, Unknown };
TableFileKind tableFileKindOf(QByteArrayView head);

// True when the first lines of a text file hold fields parted by the same
// number of commas, semicolons or tabs. wholeFile: head is all of the file.
bool looksLikeDelimitedText(QByteArrayView head, bool wholeFile);
