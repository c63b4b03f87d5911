#pragma once
#include "platform/launcher.h"

// Opens targets through the desktop: addresses and files with the desktop's
// opener, programs found on PATH started directly (never through a shell).
class SystemLauncher : public Launcher {
public:
    void open(QWidget *owner, const QString &target, int show) override;
};

// Makes ShellOpen use the system launcher for the rest of the run.
void installSystemLauncher();
