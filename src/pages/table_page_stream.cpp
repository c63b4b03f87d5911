/*
 * Writes the page head, then one row per record, then the closing tags, all straight into the byte
 * buffer. Each cell tries up to three routes, cheapest first: UTF-8 text from the reader, ASCII
 * text of the value, and last the UTF-16 display text. The first route that yields something ends
 * the cell.
 */
#include "pages/table_page_stream.h"
#include "tables/display_texts.h"
#include "tables/table_source.h"
#include "text/windows1251_buffer.h"

void writeTablePage(const TablePageFields &fields, TableSource &table, Windows1251Buffer &out)
{
    const int count = table.fieldCount();
    QStringList names;
    names.reserve(count);
    for (int i = 0; i < count; ++i)
        names << table.fieldName(i);
    for (const QString &line : tablePageHead(fields, names)) {
        out.append(line);
        out.appendAscii("\r\n");
    }

    const DisplayTexts &texts = table.displayTexts();
    QList<TableField::Kind> kinds;
    for (const TableField &field : table.fields())
        kinds.append(field.kind);
    QString scratch;
    std::array<char, 64> room;
    for (table.first(); !table.eof(); table.next()) {
        out.appendAscii("<tr>\r\n");
        for (int i = 0; i < count; ++i) {
            // Text the reader holds in UTF-8, numbers and logicals skip the
            // UTF-16 string between the value and the bytes.
            QByteArrayView utf8;
            // A false from appendUtf8 must mean that nothing was written, because the cell is then
            // written again from its value below.
            if (table.utf8Text(i, utf8) && out.appendUtf8("<td>", utf8, "</td>\r\n")) continue;
            const TableValue value = table.value(i);
            if (const std::string_view ascii = texts.asciiText(value, room); !ascii.empty()) {
                out.appendAscii("<td>");
                out.appendAscii(ascii);
                out.appendAscii("</td>\r\n");
                continue;
            }
            const QStringView text = texts.text(value, kinds.at(i), scratch);
            // A cell without text still gets an underscore, so the row keeps one cell per field.
            if (text.isEmpty()) {
                out.appendAscii("<td>_</td>\r\n");
                continue;
            }
            out.appendAscii("<td>");
            out.append(text);
            out.appendAscii("</td>\r\n");
        }
        out.appendAscii("</tr>\r\n");
    }
    out.appendAscii("</table>\r\n</BODY>\r\n</HTML>\r\n");
}
