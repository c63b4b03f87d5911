#pragma once
#include <QByteArrayView>
#include <QString>

class QTextDocument;

// Filling a rich-text document from a file's bytes: as rich text (RTF) when
// the bytes are rich text, otherwise as plain 8-bit text (UTF-8 when the
// bytes are valid UTF-8 with multi-byte sequences, windows-1251 otherwise).
namespace RichTextLoad {

enum class Kind { RichText, PlainText };

// Replaces the document's contents. Plain text takes the paragraph format of
// the document's first paragraph, so an alignment set before stays.
Kind loadBytes(QTextDocument &document, QByteArrayView bytes);

// Reads the file and loads it; throws Failure with the system's reason when
// the file cannot be read.
Kind loadFile(QTextDocument &document, const QString &path);

} // namespace RichTextLoad
