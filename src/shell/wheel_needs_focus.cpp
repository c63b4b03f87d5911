#include "shell/wheel_needs_focus.h"
#include <QEvent>
#include <QWidget>

WheelNeedsFocus::WheelNeedsFocus(QWidget &control) : QObject(&control), m_control(control)
{
    m_control.installEventFilter(this);
}

bool WheelNeedsFocus::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == &m_control && event->type() == QEvent::Wheel && !m_control.hasFocus()) {
        return true;
    }
    return false;
}
