#pragma once
#include <QTextEdit>

// A rich-text editor that can set its selected paragraphs in justified alignment.
class TJustifyRichEdit : public QTextEdit {
    Q_OBJECT
public:
    using QTextEdit::QTextEdit;

    // Justifies the paragraphs of the selection (all of them when nothing is
    // selected), then leaves the caret at the start with nothing selected and
    // word wrap on.
    void Justify();
};
