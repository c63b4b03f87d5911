/*
 * Builds the window's controls from the command table in three passes: actions, then toolbar
 * buttons, then menu and panel-menu items. The actions come first because the later passes look
 * them up by command. Main-menu items are the actions themselves, while buttons and panel items
 * are separate objects that trigger them. Each key is bound once, on the action, and recorded in
 * m_shortcuts.
 */
#include "shell/command_controls.h"
#include "platform/message_boxes.h"
#include "shell/main_window.h"
#include "shell/resource_icon.h"
#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QToolButton>
#include <algorithm>

CommandControls::CommandControls(TForm1 &window, QWidget &toolbar, QMenu &panelMenu) : m_window(window)
{
    for (const CommandRow &row : commandRows())
        m_actions[index(row.command)] = makeAction(row);

    QList<const CommandRow *> withButton;
    for (const CommandRow &row : commandRows())
        if (row.button != 0)
            withButton.append(&row);
    // Made row by row, left to right.
    std::stable_sort(withButton.begin(), withButton.end(), [](const CommandRow *a, const CommandRow *b) {
        // Compares y first, then x. InsertFile (x 312) stands before OpenAddress (x 200) in the
        // table, but its button is made after that one.
        return std::pair(a->place.y, a->place.x) < std::pair(b->place.y, b->place.x);
    });
    for (const CommandRow *row : withButton)
        addButton(*row, toolbar);

    for (const CommandRow &row : commandRows()) {
        if (row.menu)
            addMenuItem(row);
        if (row.panelCaption)
            addPanelItem(row, panelMenu);
    }
}

QAction *CommandControls::makeAction(const CommandRow &row)
{
    auto *action = new QAction(&m_window);
    if (row.item)
        action->setObjectName(QString::fromLatin1(row.item));
    if (row.caption)
        action->setText(QString::fromUtf8(row.caption));
    const QKeySequence keys(QString::fromLatin1(row.shortcut ? row.shortcut : ""), QKeySequence::PortableText);
    // Qt treats a key bound to two actions of one window as ambiguous and triggers neither. The
    // key is therefore only shown, as text after a tab, which a menu draws in its shortcut column.
    if (row.menuStyle & ShortcutTaken) {
        action->setText(action->text() + u'\t' + keys.toString(QKeySequence::NativeText));
    } else if (!keys.isEmpty()) {
        action->setShortcut(keys);
        action->setShortcutContext(Qt::WindowShortcut);
        m_shortcuts.insert(keys);
    }
    if (row.menuStyle & CheckedAtStart) {
        action->setCheckable(true);
        // setChecked does not emit triggered, so the handler does not run while the controls are
        // being made.
        action->setChecked(true);
    }
    connectGuarded(action, &QAction::triggered, &m_window, row.handler);
    // On the window, the shortcut works also while the menu bar or the toolbar is hidden.
    m_window.addAction(action);
    return action;
}

// The button keeps its own look (hint, icon, never checked) and triggers the command's action.
void CommandControls::addButton(const CommandRow &row, QWidget &toolbar)
{
    auto *button = new QToolButton(&toolbar);
    button->setObjectName(QStringLiteral("SpeedButton%1").arg(row.button));
    button->setGeometry(row.place.x, row.place.y, 23, 22);
    button->setToolTip(QString::fromUtf8(row.hint));
    button->setIcon(resourceIcon(QString::fromLatin1(row.icon)));
    button->setIconSize(QSize(16, 16));
    button->setAutoRaise(true);
    // A click leaves the keyboard focus where it was, so the focused control keeps it while the
    // command runs.
    button->setFocusPolicy(Qt::NoFocus);
    QObject::connect(button, &QToolButton::clicked, action(row.command), &QAction::trigger);
    m_buttons[index(row.command)] = button;
}

QMenu *CommandControls::submenu(const QString &name)
{
    if (QMenu *menu = m_submenus.value(name))
        return menu;
    const auto bar = std::find_if(submenus().begin(), submenus().end(),
                                  [&name](const MenuBarRow &row) { return name == QLatin1String(row.name); });
    // The name must be one of submenus(), as there is no caption to show for another.
    Q_ASSERT(bar != submenus().end());
    QMenu *menu = m_window.menuBar()->addMenu(QString::fromUtf8(bar->caption));
    menu->setObjectName(name);
    menu->menuAction()->setObjectName(name);
    m_submenus.insert(name, menu);
    return menu;
}

void CommandControls::addMenuItem(const CommandRow &row)
{
    const QString menuName = QString::fromLatin1(row.menu);
    if (menuName.isEmpty()) {
        m_window.menuBar()->addAction(action(row.command)); // an item of the bar itself, without a submenu
        return;
    }
    QMenu *menu = submenu(menuName);
    if (row.menuStyle & SeparatorBefore)
        menu->addSeparator();
    menu->addAction(action(row.command));
}

void CommandControls::addPanelItem(const CommandRow &row, QMenu &panelMenu)
{
    // The key is only text here too: binding it again would clash with the command's own action.
    const QKeySequence keys(QString::fromLatin1(row.panelShortcut), QKeySequence::PortableText);
    QAction *item = panelMenu.addAction(QString::fromUtf8(row.panelCaption) + u'\t' + keys.toString(QKeySequence::NativeText));
    QObject::connect(item, &QAction::triggered, action(row.command), &QAction::trigger);
}
