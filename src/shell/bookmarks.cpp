/*
 * Adds three items, built from the comfort-key rows, to the given menu and binds each to a
 * LineJumps function on the captured memo, which must outlive this object.
 */
#include "shell/bookmarks.h"
#include "editor/line_jumps.h"
#include "editor/memo.h"
#include "shell/comfort_keys.h"
#include <QAction>
#include <QMenu>

Bookmarks::Bookmarks(QWidget *owner, Memo &memo, QMenu &menu) : QObject(owner)
{
    connect(comfortItem(menu, "ToggleBookmarkItem"), &QAction::triggered, this, [&memo] { LineJumps::toggleBookmark(memo); });
    connect(comfortItem(menu, "NextBookmarkItem"), &QAction::triggered, this, [&memo] { LineJumps::nextBookmark(memo); });
    connect(comfortItem(menu, "PreviousBookmarkItem"), &QAction::triggered, this,
            [&memo] { LineJumps::previousBookmark(memo); });
}
