#include "app/program_windows.h"
#include "app/start_options.h"
#include "shell/tray_feature.h"
#include "app/qt_translations.h"
#include <QApplication>
#include <QIcon>
#include <cstdio>

int main(int argc, char *argv[])
{
    // Answered before the application exists, so they need no display.
    const StartOptions options = StartOptions::fromArguments(argc, argv);
    if (options.action != StartOptions::StartWindow) {
        const QString text = options.action == StartOptions::PrintHelp ? StartOptions::helpText()
                                                                       : StartOptions::versionText();
        const QByteArray bytes = text.toLocal8Bit();
        const bool written = std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stdout) == size_t(bytes.size());
        return written && std::fflush(stdout) == 0 ? 0 : 1;
    }
    // The browser view, loaded later from a plugin, shares OpenGL contexts with the windows.
    QApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Tagloom 3.0"));
    QApplication::setQuitOnLastWindowClosed(false);
    QApplication::setWindowIcon(QIcon(QStringLiteral(":/icons/tagloom.svg")));
    installQtTranslations();
    ProgramWindows windows;
    if (options.hideToTray)
        windows.main().tray().hideAtFirstActivation();
    windows.main().show();
    return app.exec();
}
