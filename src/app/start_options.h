#pragma once
#include <QString>
#include <QStringList>

// What the command line asks of a start. "--help" or "--version" as the only
// argument prints its text and ends without a window. "--open FILE" shows the
// window with the file opened as Open opens it ("--open" without a file, as a
// desktop entry gives it when started with no file, only shows the window).
// Any other argument, whatever it says, sends the program to the notification
// area once its window is up, and is not otherwise read.
struct StartOptions {
    enum Action { StartWindow, PrintHelp, PrintVersion, UsageError } action = StartWindow;
    bool hideToTray = false;
    QString openPath;     // the file --open names; empty when none
    QString usageProblem; // what is wrong, for UsageError

    // arguments as QCoreApplication::arguments() gives them, the program first.
    static StartOptions fromArguments(const QStringList &arguments);
    // The same from main's arguments, before any application object exists.
    static StartOptions fromArguments(int argc, char **argv);

    static QString helpText();
    static QString versionText();
    // The lines printed on standard error for UsageError.
    QString usageErrorText() const;
};
