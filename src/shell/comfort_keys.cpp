/*
 * Keeps the comfort items as rows and makes menu actions from them. A feature calls comfortItem
 * with an item name and connects the returned action itself; the order of its calls is the order
 * in the menu.
 */
#include "shell/comfort_keys.h"
#include <QAction>
#include <QKeySequence>
#include <QMenu>

const QList<ComfortKeyRow> &comfortKeyRows()
{
    static const QList<ComfortKeyRow> rows = {
        {"N12", "RedoItem", "Повторить", "Ctrl+Y"},
        {"N12", "GoToLineItem", "Перейти к строке", "Ctrl+G"},
        {"N12", "ToggleBookmarkItem", "Закладка", "Ctrl+F2"},
        {"N12", "NextBookmarkItem", "Следующая закладка", "F2"},
        {"N12", "PreviousBookmarkItem", "Предыдущая закладка", "Ctrl+Shift+F2"},
        {"N28", "ZoomInItem", "Крупнее", "Ctrl++"},
        {"N28", "ZoomOutItem", "Мельче", "Ctrl+-"},
        {"N28", "ZoomNormalItem", "Обычный размер", "Ctrl+0"},
    };
    return rows;
}

// A linear search by exact name. The name must be in the table: reaching the end is undefined
// behaviour, not an error a caller could handle.
const ComfortKeyRow &comfortKeyRow(const char *item)
{
    for (const ComfortKeyRow &row : comfortKeyRows())
        if (qstrcmp(row.item, item) == 0)
            return row;
    Q_UNREACHABLE();
}

QAction *comfortItem(QMenu &menu, const char *item)
{
    const ComfortKeyRow &row = comfortKeyRow(item);
    QAction *action = menu.addAction(QString::fromUtf8(row.caption));
    action->setObjectName(QString::fromLatin1(row.item));
    action->setShortcut(QKeySequence(QString::fromLatin1(row.shortcut), QKeySequence::PortableText));
    action->setShortcutContext(Qt::WindowShortcut);
    return action;
}
