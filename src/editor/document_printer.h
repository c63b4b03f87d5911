#pragma once
#include <QColor>
#include <QFont>
#include <QStringList>

class QPrinter;

// Prints lines from the top-left corner of the printable area, with no margin,
// header, footer or page number. Throws Failure when the job cannot be started.
void printDocumentLines(QPrinter &printer, const QStringList &lines, const QFont &font, const QColor &colour);
