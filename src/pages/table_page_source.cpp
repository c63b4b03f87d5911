/*
 * Walks the table from its first record to its end and feeds each cell's display text, in field
 * order, to a TablePageBuilder, whose finish returns the page's lines.
 */
#include "pages/table_page.h"
#include "tables/table_source.h"

QStringList tablePageLines(const TablePageFields &fields, TableSource &table)
{
    const int count = table.fieldCount();
    QStringList names;
    names.reserve(count);
    for (int i = 0; i < count; ++i)
        names << table.fieldName(i);
    TablePageBuilder page(fields, names, table.recordCount());
    for (table.first(); !table.eof(); table.next()) {
        page.beginRecord();
        for (int i = 0; i < count; ++i)
            page.addCell(table.displayText(i));
        page.endRecord();
    }
    return page.finish();
}
