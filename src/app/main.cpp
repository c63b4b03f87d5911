#include "app/program_windows.h"
#include "app/start_options.h"
#include "shell/tray_feature.h"
#include "app/qt_translations.h"
#include <QApplication>
#include <QIcon>

int main(int argc, char *argv[])
{
    // The browser view, loaded later from a plugin, shares OpenGL contexts with the windows.
    QApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Tagloom 3.0"));
    QApplication::setQuitOnLastWindowClosed(false);
    QApplication::setWindowIcon(QIcon(QStringLiteral(":/icons/tagloom.svg")));
    const StartOptions options = StartOptions::fromArguments(QApplication::arguments());
    installQtTranslations();
    ProgramWindows windows;
    if (options.hideToTray)
        windows.main().tray().hideAtFirstActivation();
    windows.main().show();
    return app.exec();
}
