#pragma once
#include <QString>
#include <QStringList>
#include <QUrl>

// What the system launcher does with one target, decided without touching the desktop.
struct LaunchPlan {
    enum Kind { Nothing, OpenUrl, StartProgram };
    Kind kind = Nothing;
    QUrl url;        // OpenUrl: a web, mail or local-file address for the desktop's opener
    QString program; // StartProgram: the full path of the program, started without arguments
};

// In order: an address with a web, mail or file scheme; a program given by its
// full path (an executable binary or script); an existing file or
// folder (a relative name against workingDirectory); a bare "www." address as
// http; a program of that exact name on searchPath (the system PATH when empty).
// Anything else, the empty text included, is Nothing. The text is never trimmed,
// split or handed to a shell.
LaunchPlan planLaunch(const QString &target, const QString &workingDirectory,
                      const QStringList &searchPath = {});
