#pragma once
#include "pages/table_page.h"

class TableSource;
class Windows1251Buffer;

// Writes the page of an open table as windows-1251 bytes, record after record
// from its first in its current order: each cell's display text goes straight
// into the buffer, so no record or line is kept. The bytes are those of
// TablePageBuilder's lines written as a text list file.
void writeTablePage(const TablePageFields &fields, TableSource &table, Windows1251Buffer &out);
