#pragma once
#include <QString>

class QWidget;

// How the opened target's window should show.
enum class ShowMode { Normal = 1, Minimised = 2, Maximised = 3 };

// Hands a target to the desktop: a web or mail address, a file, a program name.
class Launcher {
public:
    virtual ~Launcher() = default;
    virtual void open(QWidget *owner, const QString &target, ShowMode show) = 0;
};

// Returns at once and reports nothing.
void ShellOpen(QWidget *owner, const QString &target, ShowMode show);
