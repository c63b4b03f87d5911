/*
 * Lets the user move a fixed set of controls with the left mouse button. A press records the
 * control and both starting points, moves shift it, and the release ends the drag. These events
 * are consumed, so a dragged button is not clicked.
 */
#include "shell/control_dragger.h"
#include <QMouseEvent>
#include <QPushButton>
#include <QWidget>

ControlDragger::ControlDragger(QObject *parent, const QList<QWidget *> &controls)
    : QObject(parent), m_controls(controls)
{
    for (QWidget *control : m_controls)
        control->installEventFilter(this);
}

bool ControlDragger::eventFilter(QObject *watched, QEvent *event)
{
    switch (event->type()) {
    case QEvent::MouseButtonPress: {
        auto *mouse = static_cast<QMouseEvent *>(event);
        auto *control = qobject_cast<QWidget *>(watched);
        if (!m_controls.contains(control) || mouse->button() != Qt::LeftButton)
            break;
        m_dragged = control;
        // Global coordinates, because local ones would shift with the moving control.
        m_dragStart = mouse->globalPosition().toPoint();
        m_dragOrigin = control->pos();
        // A button being dragged takes the focus as a click would.
        if (qobject_cast<QPushButton *>(control))
            control->setFocus(Qt::MouseFocusReason);
        return true;
    }
    case QEvent::MouseMove:
        if (m_dragged && watched == m_dragged) {
            auto *mouse = static_cast<QMouseEvent *>(event);
            // Origin (10, 20), press at (100, 100) and pointer at (130, 90) give (40, 10).
            m_dragged->move(m_dragOrigin + mouse->globalPosition().toPoint() - m_dragStart);
            return true;
        }
        break;
    case QEvent::MouseButtonRelease:
        // Releasing another button does not end the drag.
        if (m_dragged && watched == m_dragged && static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton) {
            m_dragged = nullptr;
            return true;
        }
        break;
    default:
        break;
    }
    return QObject::eventFilter(watched, event);
}
