#pragma once

class QsciScintillaBase;

// Moving the caret by lines: to a numbered line, shown in the middle of the
// view, and between bookmarked lines. Lines count from 0; folded lines that
// the caret reaches are unfolded.
namespace LineJumps {
// The marker that bookmarks a line, and the margin that shows it.
constexpr int BookmarkMarker = 1;
constexpr int BookmarkMargin = 1;

// Caret to the start of the line (limited to the text's lines), the line in
// the middle of the view.
void goToLineCentred(QsciScintillaBase &editor, long line);

// Bookmarks follow their lines through edits: they are the editing
// component's markers. The margin shows only while a line is bookmarked.
void toggleBookmark(QsciScintillaBase &editor);
// Caret to the next (or previous) bookmarked line, round past the end of the
// text; false when no other line is bookmarked.
bool nextBookmark(QsciScintillaBase &editor);
bool previousBookmark(QsciScintillaBase &editor);
bool isBookmarked(const QsciScintillaBase &editor, long line);
// Sets up the marker's look; the margin follows the bookmarks.
void prepareBookmarks(QsciScintillaBase &editor);
void showBookmarkMargin(QsciScintillaBase &editor);
}
