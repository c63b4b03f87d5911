/*
 * Tries the bytes as RTF first and falls back to decoded plain text when the RTF reader declines
 * them.
 */
#include "info/rich_text_load.h"
#include "rtf/rtf_reader.h"
#include "text/text_codec.h"
#include "text/text_list_file.h"
#include <QTextCursor>
#include <QTextDocument>

namespace RichTextLoad {

namespace {
void loadPlainText(QTextDocument &document, QByteArrayView bytes)
{
    QString text = decodeDetected(bytes).text;
    // Pairs go first: replacing single returns first would turn one "\r\n" into two line breaks.
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(u'\r', u'\n');
    // QTextDocument uses U+FDD0 and U+FDD1 internally as frame marks, so they must not come in as
    // text.
    text.replace(QChar(0xFDD0), QChar::ReplacementCharacter);
    text.replace(QChar(0xFDD1), QChar::ReplacementCharacter);

    const bool undo = document.isUndoRedoEnabled();
    // Turning undo off also drops the history, so undo cannot bring back the replaced text.
    document.setUndoRedoEnabled(false);
    QTextCursor cursor(&document);
    cursor.select(QTextCursor::Document);
    cursor.removeSelectedText();
    cursor.setBlockCharFormat(QTextCharFormat());
    cursor.insertText(text, QTextCharFormat());
    document.setUndoRedoEnabled(undo);
}
} // namespace

Kind loadBytes(QTextDocument &document, QByteArrayView bytes)
{
    if (RtfReader::read(bytes, document))
        return Kind::RichText;
    loadPlainText(document, bytes);
    return Kind::PlainText;
}

Kind loadFile(QTextDocument &document, const QString &path)
{
    return loadBytes(document, TextListFile::readBytes(path));
}

} // namespace RichTextLoad
