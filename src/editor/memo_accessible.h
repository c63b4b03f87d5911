#pragma once
#include <QAccessibleWidget>

class Memo;

// What assistive tools see of the editor: its text, caret and selection, in
// UTF-16 offsets of the document text, each found from the document's index
// of line starts rather than counted from the start of the text. It stands in
// for the editing component's own, whose bookkeeping counts the characters
// before the caret at every change, caret move and scroll, listened to or not.
class MemoAccessible : public QAccessibleWidget, public QAccessibleTextInterface {
public:
    explicit MemoAccessible(Memo *memo);

    // Makes every Memo created from now on described by this class.
    static void install();

    void *interface_cast(QAccessible::InterfaceType type) override;
    QString text(QAccessible::Text which) const override;

    void selection(int selectionIndex, int *startOffset, int *endOffset) const override;
    int selectionCount() const override;
    void addSelection(int startOffset, int endOffset) override;
    void removeSelection(int selectionIndex) override;
    void setSelection(int selectionIndex, int startOffset, int endOffset) override;
    int cursorPosition() const override;
    void setCursorPosition(int position) override;
    QString text(int startOffset, int endOffset) const override;
    int characterCount() const override;
    QRect characterRect(int offset) const override;
    int offsetAtPoint(const QPoint &point) const override;
    void scrollToSubstring(int startIndex, int endIndex) override;
    QString attributes(int offset, int *startOffset, int *endOffset) const override;

private:
    Memo *memo() const;
};
