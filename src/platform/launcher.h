#pragma once
#include <QString>

class QWidget;

// Hands a target to the desktop: a web or mail address, a file, a program name.
class Launcher {
public:
    virtual ~Launcher() = default;
    virtual void open(QWidget *owner, const QString &target, int show) = 0;
};

// show: 1 normal, 2 minimised, 3 maximised. Returns at once and reports nothing.
void ShellOpen(QWidget *owner, const QString &target, int show);
