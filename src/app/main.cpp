#include "app/program_windows.h"
#include "app/qt_translations.h"
#include <QApplication>
#include <QIcon>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Tagloom 3.0"));
    QApplication::setQuitOnLastWindowClosed(false);
    QApplication::setWindowIcon(QIcon(QStringLiteral(":/icons/tagloom.svg")));
    installQtTranslations();
    ProgramWindows windows;
    windows.main().show();
    return app.exec();
}
