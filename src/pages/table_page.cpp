/*
 * Turns field names and records into the lines of an HTML table page. The builder starts with the
 * head and header row, takes each record as beginRecord(), its addCell() calls and endRecord(),
 * and closes the page in finish(). Keeping that order, and as many cells in a record as there are
 * field names, is up to the caller.
 */
#include "pages/table_page.h"
#include "pages/page_common.h"

using PageCommon::joined;

QStringList tablePageHead(const TablePageFields &f, const QStringList &fieldNames)
{
    QStringList lines;
    // The lines made here come to 13 plus one per field name, so the reserved room covers them.
    lines.reserve(14 + fieldNames.size());
    lines << PageCommon::doctype() << PageCommon::htmlHead() << PageCommon::contentType()
            << joined({u"<meta name=\"keywords\" content=\"", f.keywords, u"\">"})
            << QStringLiteral("<meta name=\"author\" content=\"\">")
            << PageCommon::generator()
            << joined({u"<title>", f.title, u"</title>"})
            << QStringLiteral("</HEAD>")
            << joined({u"<BODY BGCOLOR=\"", f.bodyBgcolor, u"\" text=\"", f.bodyText, u"\">"})
            << joined({u"<H1><Center>", f.heading, u"</Center></H1>"})
            << joined({u"<table border=\"", f.border, u"\" bordercolor=\"", f.borderColor, u"\" width=\"", f.width,
                       u"\" cellpadding=\"", f.cellpadding, u"\" cellspacing=\"", f.cellspacing, u"\" align=\"",
                       f.align, u"\" background=\"", f.tableBackground, u"\">"})
            << QStringLiteral("<tr>");
    for (const QString &name : fieldNames)
        lines << joined({u"<th>", name, u"</th>"});
    lines << QStringLiteral("</tr>");
    return lines;
}

TablePageBuilder::TablePageBuilder(const TablePageFields &f, const QStringList &fieldNames)
    : m_lines(tablePageHead(f, fieldNames))
{
}

void TablePageBuilder::beginRecord()
{
    m_lines << QStringLiteral("<tr>");
}

QString TablePageBuilder::cellLine(const QString &displayText)
{
    // Only a text without characters becomes the underscore; a single space is kept as it is.
    if (displayText.isEmpty())
        return QStringLiteral("<td>_</td>");
    return joined({u"<td>", displayText, u"</td>"});
}

void TablePageBuilder::addCell(const QString &displayText)
{
    m_lines << cellLine(displayText);
}

void TablePageBuilder::endRecord()
{
    m_lines << QStringLiteral("</tr>");
}

QStringList TablePageBuilder::finish()
{
    m_lines << QStringLiteral("</table>") << QStringLiteral("</BODY>") << QStringLiteral("</HTML>");
    // A member is not moved by a plain return, hence std::move. The builder has given its lines
    // away after this and must not be used again.
    return std::move(m_lines);
}

QStringList tablePageLines(const TablePageFields &fields, const QStringList &fieldNames,
                           const QList<QStringList> &records)
{
    // Two records of three fields give 16 lines of head, 2 * 5 for the rows and 3 to close, 29 in
    // all.
    TablePageBuilder page(fields, fieldNames);
    for (const QStringList &record : records) {
        page.beginRecord();
        for (const QString &text : record)
            page.addCell(text);
        page.endRecord();
    }
    return page.finish();
}
