/*
 * Sets up a childless top-level window with its name, title and bounds.
 */
#include "generators/tform7.h"

TForm7::TForm7(QWidget *parent) : QWidget(parent, Qt::Window)
{
    setObjectName(QStringLiteral("TForm7"));
    setWindowTitle(QStringLiteral("Автогенерация"));
    setGeometry(273, 138, 207, 326);
}
