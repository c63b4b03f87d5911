/*
 * Answers assistive tools by translating between their UTF-16 offsets and the editing component's
 * byte positions. Once the factory is registered, Qt asks it for an interface whenever it needs
 * one for a widget, then reaches the text methods through interface_cast. No text or selection is
 * kept here: each answer is worked out from the Memo at the time of the call.
 */
#include "editor/memo_accessible.h"
#include "editor/memo.h"
#include <algorithm>
#include <cstdlib>
#include <limits>

namespace {
QAccessibleInterface *memoFactory(const QString &className, QObject *object)
{
    if (className == QLatin1String("Memo") && object && object->isWidgetType())
        return new MemoAccessible(static_cast<Memo *>(object));
    // Null lets Qt go on to its other factories for this object.
    return nullptr;
}

// The interface speaks int while the document counts in qint64, so larger values stop at the top:
// 3000000000 becomes 2147483647 rather than wrapping to a negative offset.
int offsetOf(qint64 index)
{
    return static_cast<int>(std::min<qint64>(index, std::numeric_limits<int>::max()));
}
} // namespace

MemoAccessible::MemoAccessible(Memo *memo) : QAccessibleWidget(memo, QAccessible::EditableText) {}

void MemoAccessible::install()
{
    static const bool installed = [] {
        QAccessible::installFactory(memoFactory);
        return true;
    }();
    (void)installed;
}

Memo *MemoAccessible::memo() const
{
    return static_cast<Memo *>(widget());
}

void *MemoAccessible::interface_cast(QAccessible::InterfaceType type)
{
    // The cast comes before the conversion to void * because the text interface is a second base,
    // whose address can differ from that of this object.
    if (type == QAccessible::TextInterface)
        return static_cast<QAccessibleTextInterface *>(this);
    return QAccessibleWidget::interface_cast(type);
}

QString MemoAccessible::text(QAccessible::Text which) const
{
    // The whole text is read through the text interface, a piece at a time.
    if (which == QAccessible::Value)
        return {};
    return QAccessibleWidget::text(which);
}

void MemoAccessible::selection(int selectionIndex, int *startOffset, int *endOffset) const
{
    *startOffset = *endOffset = 0;
    if (selectionIndex != 0 || memo()->selLength() == 0)
        return;
    const qint64 start = memo()->selStart();
    *startOffset = offsetOf(start);
    *endOffset = offsetOf(start + memo()->selLength());
}

int MemoAccessible::selectionCount() const
{
    return memo()->selLength() > 0 ? 1 : 0;
}

void MemoAccessible::addSelection(int startOffset, int endOffset)
{
    // There is at most one selection, so adding one replaces the current one.
    setSelection(0, startOffset, endOffset);
}

void MemoAccessible::removeSelection(int selectionIndex)
{
    // Collapses at the caret, not at the selection's start: with 5 to 8 selected and the caret at
    // 8, it stays at 8.
    if (selectionIndex == 0)
        memo()->setSelStart(memo()->indexOfPosition(memo()->SendScintilla(QsciScintillaBase::SCI_GETCURRENTPOS)));
}

void MemoAccessible::setSelection(int selectionIndex, int startOffset, int endOffset)
{
    if (selectionIndex != 0)
        return;
    // The start must be set first, since that collapses the selection and the length then extends
    // from it. Offsets 8 and 5 give start 5 and length 3, the same as 5 and 8.
    memo()->setSelStart(std::min(startOffset, endOffset));
    memo()->setSelLength(std::abs(endOffset - startOffset));
}

int MemoAccessible::cursorPosition() const
{
    return offsetOf(memo()->indexOfPosition(memo()->SendScintilla(QsciScintillaBase::SCI_GETCURRENTPOS)));
}

void MemoAccessible::setCursorPosition(int position)
{
    memo()->setSelStart(position);
}

QString MemoAccessible::text(int startOffset, int endOffset) const
{
    const qint64 from = memo()->positionOfIndex(std::max(0, startOffset));
    // A reversed pair gives empty text: for 7 and 4 both ends become index 7.
    const qint64 to = memo()->positionOfIndex(std::max(startOffset, endOffset));
    return QString::fromUtf8(memo()->utf8Range(from, to));
}

int MemoAccessible::characterCount() const
{
    return offsetOf(memo()->characterCount());
}

QRect MemoAccessible::characterRect(int offset) const
{
    using B = QsciScintillaBase;
    const qint64 position = memo()->positionOfIndex(offset);
    const long next = memo()->SendScintilla(B::SCI_POSITIONAFTER, static_cast<unsigned long>(position));
    const int x = static_cast<int>(memo()->SendScintilla(B::SCI_POINTXFROMPOSITION, 0UL, static_cast<long>(position)));
    const int y = static_cast<int>(memo()->SendScintilla(B::SCI_POINTYFROMPOSITION, 0UL, static_cast<long>(position)));
    const int nextX = static_cast<int>(memo()->SendScintilla(B::SCI_POINTXFROMPOSITION, 0UL, next));
    const long line = memo()->SendScintilla(B::SCI_LINEFROMPOSITION, static_cast<unsigned long>(position));
    const int height = static_cast<int>(memo()->SendScintilla(B::SCI_TEXTHEIGHT, static_cast<unsigned long>(line)));
    // At a line's end the next position is on the following line, usually further left, so the
    // width would be negative; with x 40 and nextX 0 it becomes 1.
    const QRect area(x, y, std::max(1, nextX - x), height);
    return QRect(memo()->viewport()->mapToGlobal(area.topLeft()), area.size());
}

int MemoAccessible::offsetAtPoint(const QPoint &point) const
{
    const QPoint at = memo()->viewport()->mapFromGlobal(point);
    const long position = memo()->SendScintilla(QsciScintillaBase::SCI_POSITIONFROMPOINTCLOSE,
                                                static_cast<unsigned long>(at.x()), static_cast<long>(at.y()));
    // The component gives -1 when no text is close to the point, and that is passed on as "no
    // offset".
    return position < 0 ? -1 : offsetOf(memo()->indexOfPosition(position));
}

void MemoAccessible::scrollToSubstring(int startIndex, int endIndex)
{
    // The start goes last, as the primary position, so it is the end kept in view when the range
    // doesn't fit.
    memo()->SendScintilla(QsciScintillaBase::SCI_SCROLLRANGE,
                          static_cast<unsigned long>(memo()->positionOfIndex(endIndex)),
                          static_cast<long>(memo()->positionOfIndex(startIndex)));
}

QString MemoAccessible::attributes(int offset, int *startOffset, int *endOffset) const
{
    *startOffset = *endOffset = offset;
    return {};
}
