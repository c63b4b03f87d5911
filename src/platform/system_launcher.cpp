#include "platform/system_launcher.h"
#include "platform/launch_plan.h"
#include <QDesktopServices>
#include <QDir>
#include <QProcess>

// The desktop's opener and a detached process both leave the window state to
// the opened application, so the show mode has no effect here.
void SystemLauncher::open(QWidget *, const QString &target, ShowMode)
{
    const LaunchPlan plan = planLaunch(target, QDir::currentPath());
    switch (plan.kind) {
    case LaunchPlan::OpenUrl:
        QDesktopServices::openUrl(plan.url);
        break;
    case LaunchPlan::StartProgram:
        QProcess::startDetached(plan.program, {}, QDir::currentPath());
        break;
    case LaunchPlan::Nothing:
        break;
    }
}
