/*
 * Builds a bare top-level window with its title and starting geometry.
 */
#include "web/tform2.h"

TForm2::TForm2(QWidget *parent) : QWidget(parent, Qt::Window)
{
    setObjectName(QStringLiteral("TForm2"));
    setWindowTitle(QStringLiteral("Просмотр"));
    setGeometry(175, 120, 696, 480);
}
