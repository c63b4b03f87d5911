#pragma once
#include <QList>

class QAction;
class QMenu;
class QObject;

// The editor comforts beyond the command table that are reached by a key:
// their menu, item name, caption and shortcut, in menu order. The features
// make their items from these rows; the keys collide with none of the command
// table's.
struct ComfortKeyRow {
    const char *menu;     // the menu-bar submenu holding the item ("N12", "N28")
    const char *item;     // objectName of the menu item
    const char *caption;
    const char *shortcut; // portable text
};

const QList<ComfortKeyRow> &comfortKeyRows();
const ComfortKeyRow &comfortKeyRow(const char *item);

// A plain menu item made from its row, its shortcut bound for the whole window.
QAction *comfortItem(QMenu &menu, const char *item);
