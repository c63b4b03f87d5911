#include "app/program_windows.h"
#include "app/start_options.h"
#include "app/start_up.h"
#include "app/svg_only_style.h"
#include "app/qt_translations.h"
#include <QApplication>
#include <QIcon>
#include <QStyleFactory>
#include <csignal>
#include <cstdio>

int main(int argc, char *argv[])
{
    // Answered before the application exists, so they need no display.
    const StartOptions options = StartOptions::fromArguments(argc, argv);
    if (options.action == StartOptions::UsageError) {
        const QByteArray bytes = options.usageErrorText().toLocal8Bit();
        std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stderr);
        return 2;
    }
    if (options.action != StartOptions::StartWindow) {
        const QString text = options.action == StartOptions::PrintHelp ? StartOptions::helpText()
                                                                       : StartOptions::versionText();
        const QByteArray bytes = text.toLocal8Bit();
        const bool written = std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stdout) == size_t(bytes.size());
        return written && std::fflush(stdout) == 0 ? 0 : 1;
    }
    // Past a file size limit a save then fails with its reason; the signal
    // would end the program, with the user's text.
    std::signal(SIGXFSZ, SIG_IGN);
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Tagloom 3.0"));
    QApplication::setQuitOnLastWindowClosed(false);
    QApplication::setStyle(new SvgOnlyStyle(QStyleFactory::create(QApplication::style()->name())));
    QApplication::setWindowIcon(QIcon(QStringLiteral(":/icons/tagloom.svg")));
    installQtTranslations();
    ProgramWindows windows;
    showMainWindow(windows, options);
    return app.exec();
}
