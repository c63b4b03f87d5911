#pragma once
#include "platform/launcher.h"

// Opens targets through the desktop: addresses and files with the desktop's
// opener, programs found on PATH started directly (never through a shell).
class SystemLauncher : public Launcher {
public:
    void open(QWidget *owner, const QString &target, ShowMode show) override;
};
