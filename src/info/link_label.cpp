/*
 * Styles a plain-text label as a link and turns left releases into clicked().
 */
#include "info/link_label.h"
#include <QMouseEvent>

LinkLabel::LinkLabel(const QString &text, QWidget *parent) : QLabel(text, parent)
{
    setTextFormat(Qt::PlainText);
    setCursor(Qt::PointingHandCursor);
    QFont linkFont(QStringLiteral("Arial"));
    linkFont.setPixelSize(16);
    linkFont.setUnderline(true);
    setFont(linkFont);
}

void LinkLabel::mouseReleaseEvent(QMouseEvent *event)
{
    QLabel::mouseReleaseEvent(event);
    // Letting go outside the label emits nothing, so dragging off it cancels the click.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        emit clicked();
}
