#include "shell/window_shortcuts.h"
#include "editor/memo.h"
#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QMenuBar>

namespace {
// Keys that edit the text of the focused line edit (the address box keeps them).
bool isTextEditingKey(const QKeySequence &keys)
{
    static const QList<QKeySequence> editing = {
        QKeySequence(Qt::CTRL | Qt::Key_C), QKeySequence(Qt::CTRL | Qt::Key_X), QKeySequence(Qt::CTRL | Qt::Key_V),
        QKeySequence(Qt::CTRL | Qt::Key_A), QKeySequence(Qt::CTRL | Qt::Key_Z), QKeySequence(Qt::Key_Delete)};
    return editing.contains(keys);
}
} // namespace

WindowShortcuts::WindowShortcuts(QWidget &window, Memo &memo, QComboBox &addressBox, QSet<QKeySequence> keys)
    : QObject(&window), m_window(window), m_memo(memo), m_addressBox(addressBox), m_keys(std::move(keys))
{
    qApp->installEventFilter(this);
}

WindowShortcuts::~WindowShortcuts()
{
    qApp->removeEventFilter(this);
}

bool WindowShortcuts::leavesKeyToPopup(const QKeySequence &keys) const
{
    // The editor's completion list is no popup of Qt's: Esc closes it alone.
    if (m_memo.isListActive() && keys == QKeySequence(Qt::Key_Escape))
        return true;
    return QApplication::activePopupWidget() && m_keys.contains(keys);
}

bool WindowShortcuts::claims(QObject *watched, const QKeySequence &keys) const
{
    auto *widget = qobject_cast<QWidget *>(watched);
    if (!widget || widget->window() != &m_window || QApplication::activePopupWidget() || qobject_cast<QMenuBar *>(widget))
        return false;
    if ((widget == &m_addressBox || m_addressBox.isAncestorOf(widget)) && isTextEditingKey(keys))
        return false;
    return m_keys.contains(keys);
}

void WindowShortcuts::claim(const QKeySequence &keys)
{
    m_keys.insert(keys);
}

bool WindowShortcuts::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() != QEvent::ShortcutOverride)
        return false;
    const QKeySequence keys(static_cast<QKeyEvent *>(event)->keyCombination());
    if (leavesKeyToPopup(keys)) {
        event->accept(); // the key goes to the popup as a key press, not to the window's shortcut
        return true;
    }
    if (claims(watched, keys)) {
        event->ignore();
        return true;
    }
    return false;
}
