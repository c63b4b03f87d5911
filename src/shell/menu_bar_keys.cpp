#include "shell/menu_bar_keys.h"
#include <QAction>
#include <QActionEvent>
#include <QApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QMenuBar>

namespace {
QAction *firstEnabled(const QList<QAction *> &actions)
{
    for (QAction *action : actions)
        if (action->isVisible() && action->isEnabled() && !action->isSeparator())
            return action;
    return nullptr;
}
} // namespace

MenuBarKeys::MenuBarKeys(QMenuBar &bar, QWidget &editor) : QObject(&bar), m_bar(bar), m_editor(editor)
{
    setObjectName(QStringLiteral("MenuBarKeys"));
    for (QAction *action : m_bar.actions())
        watchMenu(action->menu());
    m_bar.installEventFilter(this);
}

void MenuBarKeys::watchMenu(QMenu *menu)
{
    if (menu)
        menu->installEventFilter(this);
}

void MenuBarKeys::toggle()
{
    if (m_visiting)
        leave();
    else
        visit();
}

// The bar takes the keys for as long as a title is chosen: its own key
// handling then moves between the titles, opens the menus and runs its items.
void MenuBarKeys::visit()
{
    QAction *first = firstEnabled(m_bar.actions());
    if (!first)
        return;
    QWidget *focused = m_bar.window()->focusWidget();
    m_returnTo = focused != &m_bar ? focused : nullptr;
    m_visiting = true;
    m_bar.setFocus(Qt::MenuBarFocusReason);
    m_bar.setActiveAction(first);
    if (QMenu *menu = first->menu())
        menu->setActiveAction(firstEnabled(menu->actions()));
}

void MenuBarKeys::leave()
{
    sendEscapeToBar();
    m_visiting = false;
    if (barHoldsKeys())
        giveKeyboardBack();
}

bool MenuBarKeys::barHoldsKeys() const
{
    return m_bar.window()->focusWidget() == &m_bar;
}

// Runs once the bar and its menus have handled the event that may have ended
// the visit: Esc, an item run, a menu closed by a click elsewhere.
void MenuBarKeys::endVisitIfOver()
{
    if (!m_visiting || QApplication::activePopupWidget())
        return;
    if (barHoldsKeys() && m_bar.activeAction())
        return; // a title is chosen: the visit goes on
    m_visiting = false;
    if (m_bar.activeAction())
        sendEscapeToBar(); // the keys went elsewhere: no title stays chosen
    if (barHoldsKeys())
        giveKeyboardBack();
}

// Also while a dialog opened by a menu item is up: the window then gets the
// keys back in that control.
void MenuBarKeys::giveKeyboardBack()
{
    QWidget *target = m_returnTo && m_returnTo->isVisible() && m_returnTo->isEnabled() ? m_returnTo.data() : &m_editor;
    m_returnTo = nullptr;
    target->setFocus(Qt::MenuBarFocusReason);
}

// The bar's own way out: no title chosen, no menu open.
void MenuBarKeys::sendEscapeToBar()
{
    QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QCoreApplication::sendEvent(&m_bar, &escape);
}

bool MenuBarKeys::eventFilter(QObject *watched, QEvent *event)
{
    const auto later = [this] { QMetaObject::invokeMethod(this, &MenuBarKeys::endVisitIfOver, Qt::QueuedConnection); };
    if (watched == &m_bar) {
        switch (event->type()) {
        case QEvent::ActionAdded:
            watchMenu(static_cast<QActionEvent *>(event)->action()->menu());
            break;
        case QEvent::KeyPress:
        case QEvent::FocusOut:
            later();
            break;
        default:
            break;
        }
        return false;
    }
    // A menu of the bar.
    switch (event->type()) {
    case QEvent::KeyPress:
        // Esc ends the whole visit, not only the menu.
        if (static_cast<QKeyEvent *>(event)->matches(QKeySequence::Cancel)
            && QApplication::activePopupWidget() == watched) {
            sendEscapeToBar();
            later();
            return true;
        }
        break;
    case QEvent::Hide:
        later();
        break;
    default:
        break;
    }
    return false;
}
