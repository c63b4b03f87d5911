/*
 * Formats through a copy of the editor's cursor, so widening it to the whole document shows no
 * selection.
 */
#include "info/justify_rich_edit.h"
#include <QTextBlockFormat>
#include <QTextCursor>

void TJustifyRichEdit::Justify()
{
    QTextCursor selection = textCursor();
    if (!selection.hasSelection()) {
        selection.movePosition(QTextCursor::Start);
        selection.movePosition(QTextCursor::End, QTextCursor::KeepAnchor);
    }
    // Only the alignment is set, so merging keeps the paragraphs' other settings, such as indents
    // and margins.
    QTextBlockFormat justified;
    justified.setAlignment(Qt::AlignJustify);
    selection.mergeBlockFormat(justified);

    QTextCursor start(document());
    start.movePosition(QTextCursor::Start);
    setTextCursor(start);
    setLineWrapMode(QTextEdit::WidgetWidth);
}
