/*
 * Moves the caret between lines and keeps bookmarks as Scintilla markers, which are the only
 * record of the bookmarked lines. Toggling changes the marker on the caret's line and then opens
 * or closes the margin to suit. The two jumps search the markers outward from the caret's line and
 * wrap round once at the end of the text.
 */
#include "editor/line_jumps.h"
#include <Qsci/qsciscintillabase.h>
#include <QColor>
#include <algorithm>

using B = QsciScintillaBase;

namespace {
// Scintilla's marker searches take one bit for each marker: marker 1 gives 1 << 1 = 2.
constexpr unsigned long kMask = 1UL << LineJumps::BookmarkMarker;

long caretLine(const B &editor)
{
    return editor.SendScintilla(B::SCI_LINEFROMPOSITION, static_cast<unsigned long>(editor.SendScintilla(B::SCI_GETCURRENTPOS)));
}

void caretToLine(B &editor, long line)
{
    // The folds that hide the line are opened first, or the caret would land on a line that is not
    // displayed.
    editor.SendScintilla(B::SCI_ENSUREVISIBLE, static_cast<unsigned long>(line));
    editor.SendScintilla(B::SCI_GOTOLINE, static_cast<unsigned long>(line));
}
} // namespace

void LineJumps::goToLineCentred(B &editor, long line)
{
    // An empty text still has one line, so last is at least 0 and the range for the clamp is
    // valid.
    const long last = editor.SendScintilla(B::SCI_GETLINECOUNT) - 1;
    line = std::clamp(line, 0L, last);
    caretToLine(editor, line);
    const long shown = editor.SendScintilla(B::SCI_VISIBLEFROMDOCLINE, static_cast<unsigned long>(line));
    const long onScreen = editor.SendScintilla(B::SCI_LINESONSCREEN);
    editor.SendScintilla(B::SCI_SETFIRSTVISIBLELINE, static_cast<unsigned long>(std::max(0L, shown - onScreen / 2)));
}

bool LineJumps::isBookmarked(const B &editor, long line)
{
    return (static_cast<unsigned long>(editor.SendScintilla(B::SCI_MARKERGET, static_cast<unsigned long>(line))) & kMask) != 0;
}

void LineJumps::prepareBookmarks(B &editor)
{
    editor.SendScintilla(B::SCI_MARKERDEFINE, static_cast<unsigned long>(BookmarkMarker), static_cast<long>(B::SC_MARK_BOOKMARK));
    editor.SendScintilla(B::SCI_MARKERSETFORE, static_cast<unsigned long>(BookmarkMarker), QColor(0, 0, 128));
    editor.SendScintilla(B::SCI_MARKERSETBACK, static_cast<unsigned long>(BookmarkMarker), QColor(80, 140, 230));
    editor.SendScintilla(B::SCI_SETMARGINTYPEN, static_cast<unsigned long>(BookmarkMargin), static_cast<long>(B::SC_MARGIN_SYMBOL));
    // The mask lets the bookmark marker alone appear in this margin.
    editor.SendScintilla(B::SCI_SETMARGINMASKN, static_cast<unsigned long>(BookmarkMargin), static_cast<long>(kMask));
}

void LineJumps::showBookmarkMargin(B &editor)
{
    const bool any = editor.SendScintilla(B::SCI_MARKERNEXT, 0UL, static_cast<long>(kMask)) >= 0;
    // The margin is as wide as a line is high, which leaves the symbol a square.
    const long width = any ? editor.SendScintilla(B::SCI_TEXTHEIGHT, 0UL) : 0;
    editor.SendScintilla(B::SCI_SETMARGINWIDTHN, static_cast<unsigned long>(BookmarkMargin), width);
}

void LineJumps::toggleBookmark(B &editor)
{
    const long line = caretLine(editor);
    if (isBookmarked(editor, line))
        editor.SendScintilla(B::SCI_MARKERDELETE, static_cast<unsigned long>(line), static_cast<long>(BookmarkMarker));
    else
        editor.SendScintilla(B::SCI_MARKERADD, static_cast<unsigned long>(line), static_cast<long>(BookmarkMarker));
    showBookmarkMargin(editor);
}

bool LineJumps::nextBookmark(B &editor)
{
    const long from = caretLine(editor);
    // The search starts below the caret's line so as not to find its own bookmark. With bookmarks
    // on 3 and 9 and the caret on 9, the search from 10 fails and the one from 0 finds 3. Coming
    // back to the caret's line means there is no other.
    long line = editor.SendScintilla(B::SCI_MARKERNEXT, static_cast<unsigned long>(from + 1), static_cast<long>(kMask));
    if (line < 0)
        line = editor.SendScintilla(B::SCI_MARKERNEXT, 0UL, static_cast<long>(kMask));
    if (line < 0 || line == from)
        return false;
    caretToLine(editor, line);
    return true;
}

bool LineJumps::previousBookmark(B &editor)
{
    const long from = caretLine(editor);
    long line = from > 0 ? editor.SendScintilla(B::SCI_MARKERPREVIOUS, static_cast<unsigned long>(from - 1), static_cast<long>(kMask)) : -1;
    if (line < 0)
        line = editor.SendScintilla(B::SCI_MARKERPREVIOUS,
                                    static_cast<unsigned long>(editor.SendScintilla(B::SCI_GETLINECOUNT) - 1), static_cast<long>(kMask));
    if (line < 0 || line == from)
        return false;
    caretToLine(editor, line);
    return true;
}
