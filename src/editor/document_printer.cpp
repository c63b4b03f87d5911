/*
 * Splits the lines into pages that fit the printable area, measured with the font as the printer
 * renders it, then draws them page by page and throws Failure as soon as the printer refuses a
 * step.
 */
#include "editor/document_printer.h"
#include "editor/print_layout.h"
#include "base/failure.h"
#include <QFontMetricsF>
#include <QPainter>
#include <QPrinter>

void printDocumentLines(QPrinter &printer, const QStringList &lines, const QFont &font, const QColor &colour)
{
    printer.setDocName(QString());
    QPainter painter;
    if (!painter.begin(&printer))
        throw Failure(QStringLiteral("Printer is not ready"));
    painter.setFont(font);
    painter.setPen(colour);
    const QFontMetricsF metrics(painter.font(), painter.device());
    const QRectF area(QPointF(0, 0), printer.pageRect(QPrinter::DevicePixel).size());
    const double lineHeight = std::max(1.0, metrics.lineSpacing());
    // At least one row a page, even when a row is taller than the area. An area 1000 high with
    // rows of 30 takes 33.
    const int linesPerPage = std::max(1, static_cast<int>(area.height() / lineHeight));
    const auto pages = PrintLayout::paginate(lines, area.width(), linesPerPage,
                                             [&](QStringView text) { return metrics.horizontalAdvance(text.toString()); });
    for (qsizetype p = 0; p < pages.size(); ++p) {
        if (p > 0 && !printer.newPage())
            throw Failure(QStringLiteral("Printer is not ready"));
        // drawText puts the baseline at y, so the first row goes one ascent down to show whole.
        double y = metrics.ascent();
        for (const QString &printed : pages[p]) {
            painter.drawText(QPointF(0, y), printed);
            y += lineHeight;
        }
    }
    if (!painter.end())
        throw Failure(QStringLiteral("Printer is not ready"));
}
