#pragma once
#include <QList>
#include <QString>

// One toolbar button of the first or second row of the toolbar panel.
struct ToolbarButtonRow {
    int number; // SpeedButton<number>
    int x;
    int y;
    const char *hint;
};

// One main-menu item: the command it runs is the click of its toolbar button,
// or a handler of its own where button is 0.
struct MenuRow {
    const char *menu;     // objectName of the menu-bar item it belongs to, "" for the bar itself
    const char *name;     // objectName, empty for a separator
    const char *caption;
    const char *shortcut; // portable text; empty for none
    int button;           // SpeedButton number, 0 for an own handler
    bool shortcutShownOnly = false; // text shown, key not bound (taken by an earlier item)
};

// One item of the toolbar panel's context menu.
struct PanelMenuRow {
    const char *caption;
    const char *shortcutText;
    const char *menuItem; // the main-menu item whose command it runs
};

struct MenuBarRow {
    const char *name;
    const char *caption;
};

const QList<ToolbarButtonRow> &toolbarButtons();
const QList<MenuBarRow> &menuBarItems();
const QList<MenuRow> &menuRows();
const QList<PanelMenuRow> &panelMenuRows();
