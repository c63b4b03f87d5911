#pragma once
#include <QByteArrayView>

class QTextDocument;

// Reads rich text (RTF) into a text document: text in its code page or as
// Unicode, paragraphs with their alignment, indents and spacing, and
// characters with bold, italic, underline, strike-out, font, size and
// colours. Pictures, objects and document information are left out, and so
// is every control word it does not know. A cut file or one with unbalanced
// braces gives what was read up to there.
namespace RtfReader {

// True when the bytes start as rich text ("{\rtf").
bool looksLikeRtf(QByteArrayView bytes);

// Replaces the document's contents with the rich text. Returns false, with
// the document untouched, when the bytes are not rich text.
bool read(QByteArrayView bytes, QTextDocument &document);

} // namespace RtfReader
