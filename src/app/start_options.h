#pragma once
#include <QStringList>

// What the command line asks of a start. Any argument, whatever it says,
// sends the program to the notification area once its window is up; the
// arguments are not otherwise read.
struct StartOptions {
    bool hideToTray = false;

    // arguments as QCoreApplication::arguments() gives them, the program first.
    static StartOptions fromArguments(const QStringList &arguments);
};
