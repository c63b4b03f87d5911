#pragma once
#include <QByteArray>

class QTextDocument;

// Writes a text document as rich text (RTF) that RtfReader reads back to the
// same text and formatting: paragraph alignment, indents, spacing and page
// breaks; bold, italic, underline, strike-out, font family, size and colours.
// The file is plain ASCII: other characters are written as windows-1251
// escapes, or as Unicode escapes when that code page cannot hold them.
namespace RtfWriter {

QByteArray write(const QTextDocument &document);

} // namespace RtfWriter
