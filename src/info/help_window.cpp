#include "info/help_window.h"

TForm5::TForm5(QWidget *parent) : QWidget(parent, Qt::Window)
{
    setObjectName(QStringLiteral("TForm5"));
    setWindowTitle(QStringLiteral("Помощь"));
    setGeometry(196, 112, 696, 550);
}
