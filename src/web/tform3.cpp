/*
 * Builds a bare titled window; Qt::Window keeps it separate even under a parent.
 */
#include "web/tform3.h"

TForm3::TForm3(QWidget *parent) : QWidget(parent, Qt::Window)
{
    setObjectName(QStringLiteral("TForm3"));
    setWindowTitle(QStringLiteral("Вызов сайтов и адресов e-mail"));
    setGeometry(192, 114, 309, 478);
}
