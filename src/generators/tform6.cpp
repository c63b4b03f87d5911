/*
 * Sets up a childless top-level window with its object name, title and starting bounds.
 */
#include "generators/tform6.h"

TForm6::TForm6(QWidget *parent) : QWidget(parent, Qt::Window)
{
    setObjectName(QStringLiteral("TForm6"));
    setWindowTitle(QStringLiteral("Генерация веб-страниц на основе баз данных"));
    setGeometry(385, 180, 472, 417);
}
