/*
 * Watches the events of a combo box, its line edit and its open list, and turns them into two
 * signals. eventFilter sorts by the watched object: the list's events go to listEvent, the box's
 * keys to boxKey. A result of true consumes the event, so the box's own handling never sees it;
 * false lets it run on as usual. Both ways of choosing from the list end in pick.
 */
#include "shell/combo_list_picks.h"
#include <QAbstractItemView>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>

ComboListPicks::ComboListPicks(QComboBox &box) : QObject(&box), m_box(box)
{
    // The box's own handlers of the list are installed when the view is made;
    // filters installed later run first, so these see the list's events before them.
    QAbstractItemView *view = m_box.view();
    view->installEventFilter(this);
    view->viewport()->installEventFilter(this);
    if (QWidget *container = view->parentWidget())
        container->installEventFilter(this);
    m_box.installEventFilter(this);
    if (m_box.lineEdit())
        m_box.lineEdit()->installEventFilter(this);
}

bool ComboListPicks::eventFilter(QObject *watched, QEvent *event)
{
    QAbstractItemView *view = m_box.view();
    // The list has just opened, so a press counts only if it comes after this; the click that
    // opened the list leaves the flag false.
    if (watched == view->parentWidget() && event->type() == QEvent::Show)
        m_pressedInList = false;
    else if (watched == view || watched == view->viewport())
        return listEvent(event);
    else if (watched == &m_box || watched == m_box.lineEdit())
        return boxKey(event);
    return false;
}

bool ComboListPicks::listEvent(QEvent *event)
{
    QAbstractItemView *view = m_box.view();
    switch (event->type()) {
    case QEvent::MouseButtonPress:
        m_pressedInList = static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton;
        return false;
    case QEvent::MouseButtonRelease: {
        auto *mouse = static_cast<QMouseEvent *>(event);
        // The release of the press that opened the list picks nothing.
        if (mouse->button() != Qt::LeftButton || !m_pressedInList)
            return false;
        m_pressedInList = false;
        const QModelIndex index = view->indexAt(mouse->position().toPoint());
        // A release beside the entries, or on a disabled or unselectable one, picks nothing and
        // goes on to the list.
        if (!index.isValid() || !(index.flags() & Qt::ItemIsEnabled) || !(index.flags() & Qt::ItemIsSelectable))
            return false;
        pick(index.row());
        return true;
    }
    case QEvent::KeyPress: {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key != Qt::Key_Return && key != Qt::Key_Enter && key != Qt::Key_Select)
            return false;
        const QModelIndex index = view->currentIndex();
        if (!index.isValid())
            return false;
        pick(index.row());
        return true;
    }
    default:
        return false;
    }
}

bool ComboListPicks::boxKey(QEvent *event)
{
    if (event->type() != QEvent::KeyPress || m_box.view()->isVisible())
        return false;
    auto *key = static_cast<QKeyEvent *>(event);
    // The keypad's Enter and arrows carry KeypadModifier and are accepted; Shift+Enter or
    // Ctrl+Down is left to the box.
    if (key->modifiers() & ~Qt::KeyboardModifiers(Qt::KeypadModifier))
        return false;
    switch (key->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        emit confirmed();
        return true;
    case Qt::Key_Up:
    case Qt::Key_Down: {
        // With no current entry (-1), Down starts looking at row 0, while Up starts at -2 and
        // finds nothing. The key is consumed even when there is nowhere to step.
        const int row = stepFrom(m_box.currentIndex(), key->key() == Qt::Key_Up ? -1 : 1);
        if (row >= 0 && row != m_box.currentIndex())
            showEntry(row);
        return true;
    }
    default:
        return false;
    }
}

// The next enabled entry in the direction of the step, or -1.
int ComboListPicks::stepFrom(int row, int step) const
{
    const QAbstractItemModel *model = m_box.model();
    for (int next = row + step; next >= 0 && next < m_box.count(); next += step)
        if (model->index(next, m_box.modelColumn(), m_box.rootModelIndex()).flags() & Qt::ItemIsEnabled)
            return next;
    return -1;
}

void ComboListPicks::pick(int row)
{
    m_box.hidePopup();
    showEntry(row);
    emit picked(row);
}

void ComboListPicks::showEntry(int row)
{
    m_box.setCurrentIndex(row);
    // Writes the text explicitly, so the entry shows even if row was already current and its text
    // had been typed over.
    if (m_box.isEditable())
        m_box.setEditText(m_box.itemText(row));
}
