#pragma once
#include <QList>
#include <QPoint>
#include <span>

class TForm1;

// Every command of the main window, whether a toolbar button, a menu item or both reach it.
enum class Command {
    Open, New, Preview, Save, SaveAs, Print, PageSetup, Exit,
    Copy, Cut, Paste, SelectAll, Delete, Undo, Find, Replace, InsertDate, InsertTime,
    About, PanelToggle, Internet, LaunchCount, LaunchCountMessage, LineCount,
    InsertFileName, EditorColour, EditorFont, SkeletonPage, Help, TablePage, InsertFile,
    OpenAddress, Sites, TimerOff, TimerOn, JumpToPairTag, CheckHtml,
    Count // not a command: how many there are
};

// How a row's menu item differs from a plain item.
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
// the handler that carries it. A field left out means "none".
struct CommandRow {
    Command command;
    int button = 0;                      // SpeedButton<button>; 0: no toolbar button
    ToolbarPlace place{};
    const char *hint = nullptr;
    const char *icon = nullptr;          // :/icons/<icon>.svg
    const char *menu = nullptr;          // menu-bar item holding the menu item; "" for the bar itself; nullptr: no menu item
    const char *item = nullptr;          // objectName of the menu item
    const char *caption = nullptr;
    const char *shortcut = nullptr;      // portable text
    unsigned menuStyle = PlainItem;
    const char *panelCaption = nullptr;  // the panel menu's item; nullptr: none
    const char *panelShortcut = nullptr; // shortcut text shown there
    CommandHandler handler = nullptr;    // run by the command's button, menu item and shortcut alike
};

struct MenuBarRow {
    const char *name;
    const char *caption;
};

// Row i is the row of command i; the rows with a menu item run in menu order.
std::span<const CommandRow> commandRows();
const CommandRow &commandRow(Command command);
// The menu-bar items that open a submenu.
const QList<MenuBarRow> &submenus();
