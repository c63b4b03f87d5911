#pragma once
#include "platform/launcher.h"

// Opens targets through the desktop: addresses and files with the desktop's
// opener, programs found on PATH or given by full path started directly
// (never through a shell). A target it cannot open is named in an error box.
class SystemLauncher : public Launcher {
public:
    void open(QWidget *owner, const QString &target, ShowMode show) override;

    static QString unknownTargetText(const QString &target);
    static QString failedStartText(const QString &target);
};
