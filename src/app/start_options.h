#pragma once
#include <QString>
#include <QStringList>

// What the command line asks of a start. "--help" or "--version" as the only
// argument prints its text and ends without a window; any other argument,
// whatever it says, sends the program to the notification area once its
// window is up, and is not otherwise read.
struct StartOptions {
    enum Action { StartWindow, PrintHelp, PrintVersion } action = StartWindow;
    bool hideToTray = false;

    // arguments as QCoreApplication::arguments() gives them, the program first.
    static StartOptions fromArguments(const QStringList &arguments);
    // The same from main's arguments, before any application object exists.
    static StartOptions fromArguments(int argc, char **argv);

    static QString helpText();
    static QString versionText();
};
