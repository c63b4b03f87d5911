#pragma once
#include <QString>

class Memo;
class QWidget;

// The requests made in the find and replace dialogs, carried out on the editor.
namespace SearchRequests {

// The text of the box that reports a missing search text.
QString notFoundText(const QString &search);

// Selects the next occurrence after the current selection, wrapping once to
// the beginning; shows the not-found box (owned by owner) when there is none.
void find(Memo &memo, const QString &search, QWidget *owner);

// Replaces every occurrence (TextSearch::replaceAll) and sets the text once;
// the caret then stands after the last replacement. Nothing changes when the
// text holds no occurrence. Throws Failure after applying what fits when the
// text would pass the editor's capacity.
void replaceAll(Memo &memo, const QString &search, const QString &replacement);

} // namespace SearchRequests
