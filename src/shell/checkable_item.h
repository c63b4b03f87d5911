#pragma once
#include <QAction>
#include <QMenu>

// A checkable item added to a menu, with its objectName.
inline QAction *checkableItem(QMenu &menu, const QString &caption, const QString &name)
{
    QAction *item = menu.addAction(caption);
    item->setObjectName(name);
    item->setCheckable(true);
    return item;
}
