#include "info/about_window.h"

TForm4::TForm4(QWidget *parent) : QWidget(parent, Qt::Window)
{
    setObjectName(QStringLiteral("TForm4"));
    setWindowTitle(QStringLiteral("О..."));
    setGeometry(319, 232, 579, 349);
}
