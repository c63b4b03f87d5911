#pragma once
#include <QList>
#include <QPoint>

class TForm1;

// Every command of the main window, whether a toolbar button, a menu item or both reach it.
enum class Command {
    Open, New, Preview, Save, SaveAs, Print, PageSetup, Exit,
    Copy, Cut, Paste, SelectAll, Delete, Undo, Find, Replace, InsertDate, InsertTime,
    About, PanelToggle, Internet, LaunchCount, LaunchCountMessage, LineCount,
    InsertFileName, EditorColour, EditorFont, SkeletonPage, Help, TablePage, InsertFile,
    OpenAddress, Sites, TimerOff, TimerOn, JumpToPairTag, CheckHtml,
};

// How a row's menu item differs from a plain item that clicks the row's button.
enum MenuStyle : unsigned {
    PlainItem = 0,
    SeparatorBefore = 1,
    CheckedAtStart = 2,  // checkable, shows its check mark at start
    ShortcutTaken = 4,   // an earlier item has the same key: its text is shown, the key is not bound
};

struct ToolbarPlace {
    int x = 0;
    int y = 0;
};

constexpr ToolbarPlace firstRow(int slot) { return {8 + 24 * slot, 8}; }
constexpr ToolbarPlace secondRow(int x) { return {x, 32}; }

using CommandHandler = void (TForm1::*)();

// One command: its toolbar button, its main-menu item, its panel-menu item and
// the handler that carries it. Rows run in main-menu order.
struct CommandRow {
    Command command;
    int button;                 // SpeedButton<button>; 0: no toolbar button
    ToolbarPlace place;
    const char *hint;
    const char *icon;           // :/icons/<icon>.svg
    const char *menu;           // menu-bar item holding the menu item; "" for the bar itself; nullptr: no menu item
    const char *item;           // objectName of the menu item
    const char *caption;
    const char *shortcut;       // portable text
    unsigned menuStyle;
    const char *panelCaption;   // the panel menu's item; nullptr: none
    const char *panelShortcut;  // shortcut text shown there
    CommandHandler onClick;     // the button's handler, or the menu item's where there is no button
    CommandHandler onMenu;      // nullptr: the menu item clicks the button
};

struct MenuBarRow {
    const char *name;
    const char *caption;
};

const QList<CommandRow> &commandRows();
const CommandRow &commandRow(Command command);
// The menu-bar items that open a submenu.
const QList<MenuBarRow> &submenus();
