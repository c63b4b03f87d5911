// The main window's commands as controls, made from the command table.
#pragma once
#include "shell/command_table.h"
#include <QKeySequence>
#include <QMap>
#include <QSet>
#include <array>

class QAction;
class QMenu;
class QToolButton;
class QWidget;

// One QAction per command carries its handler (guarded: a Failure reaches the
// default error display), its shortcut and its menu item; the command's
// toolbar button and panel-menu item trigger that action, so every way to a
// command runs the same handler.
class CommandControls {
public:
    // Made on window: the buttons on toolbar, the menu items in its menu bar,
    // the panel-menu items in panelMenu.
    CommandControls(TForm1 &window, QWidget &toolbar, QMenu &panelMenu);

    QAction *action(Command command) const { return m_actions[index(command)]; }
    // nullptr for a command without a toolbar button.
    QToolButton *button(Command command) const { return m_buttons[index(command)]; }
    // The submenu of a menu-bar item ("N1"), made on first use.
    QMenu *submenu(const QString &name);
    // The keys bound to commands; they win over the focused control.
    const QSet<QKeySequence> &shortcuts() const { return m_shortcuts; }

private:
    static std::size_t index(Command command) { return static_cast<std::size_t>(command); }
    QAction *makeAction(const CommandRow &row);
    void addButton(const CommandRow &row, QWidget &toolbar);
    void addMenuItem(const CommandRow &row);
    void addPanelItem(const CommandRow &row, QMenu &panelMenu);

    TForm1 &m_window;
    std::array<QAction *, static_cast<std::size_t>(Command::Count)> m_actions{};
    std::array<QToolButton *, static_cast<std::size_t>(Command::Count)> m_buttons{};
    QMap<QString, QMenu *> m_submenus;
    QSet<QKeySequence> m_shortcuts;
};
