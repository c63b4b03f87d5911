/*
 * A raised panel of fixed height that keeps its background in the palette's Window role; auto-fill
 * paints it, and colour() and setColour() read and write that role.
 */
#include "shell/toolbar_panel.h"

ToolbarPanel::ToolbarPanel(QWidget *parent) : QFrame(parent)
{
    setObjectName(QStringLiteral("Panel1"));
    setFrameShape(QFrame::Panel);
    setFrameShadow(QFrame::Raised);
    setAutoFillBackground(true);
    setFixedHeight(65);
}

QColor ToolbarPanel::colour() const
{
    return palette().color(QPalette::Window);
}

void ToolbarPanel::setColour(const QColor &colour)
{
    QPalette pal = palette();
    pal.setColor(QPalette::Window, colour);
    setPalette(pal);
}
