/*
 * Runs QPushButton's own handling first, then emits the matching signal.
 */
#include "info/mouse_reporting_button.h"
#include <QMouseEvent>

void MouseReportingButton::mousePressEvent(QMouseEvent *event)
{
    QPushButton::mousePressEvent(event);
    emit mouseDown();
    // QPushButton ignores buttons other than the left; accepting the event keeps it from going on
    // to the parent.
    event->accept();
}

void MouseReportingButton::mouseReleaseEvent(QMouseEvent *event)
{
    QPushButton::mouseReleaseEvent(event);
    emit mouseUp();
    event->accept();
}
