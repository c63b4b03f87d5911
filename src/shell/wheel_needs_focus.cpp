#include "shell/wheel_needs_focus.h"
#include <QEvent>
#include <QWidget>

WheelNeedsFocus::WheelNeedsFocus(QWidget &control) : QObject(&control), m_control(control)
{
    // A control that takes the focus on the wheel would have it before the wheel reaches it.
    if (m_control.focusPolicy() == Qt::WheelFocus)
        m_control.setFocusPolicy(Qt::StrongFocus);
    m_control.installEventFilter(this);
}

bool WheelNeedsFocus::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == &m_control && event->type() == QEvent::Wheel && !m_control.hasFocus()) {
        return true;
    }
    return false;
}
