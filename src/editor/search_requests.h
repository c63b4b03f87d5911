#pragma once
#include "editor/text_search.h"
#include <QString>

class Memo;
class QWidget;

// The requests made in the find and replace dialogs, carried out on the editor.
namespace SearchRequests {

// The text of the box that reports a missing search text.
QString notFoundText(const QString &search);

// Selects the next match after the current selection (before it, searching
// up), wrapping once around the text; shows the not-found box (owned by owner)
// when the text holds none. Throws Failure for a regular expression that
// cannot be used.
void find(Memo &memo, const QString &search, const SearchOptions &options, QWidget *owner);

// When the selection is a match, replaces it as one undoable change; then
// selects the next match as find does.
void replaceOne(Memo &memo, const QString &search, const QString &replacement, const SearchOptions &options,
                QWidget *owner);

// Replaces every match and sets the text as one undoable change; the caret
// then stands after the last replacement. Nothing changes when the text holds
// no match. An exact search replaces again and again as TextSearch::replaceAll
// does, until none is left; with other options each match the text holds is
// replaced once, left to right. Throws Failure after applying what fits when
// the text would pass the editor's capacity.
void replaceAll(Memo &memo, const QString &search, const QString &replacement, const SearchOptions &options = {});

} // namespace SearchRequests
