#include "platform/system_launcher.h"
#include "platform/launch_plan.h"
#include "platform/message_boxes.h"
#include <QDesktopServices>
#include <QDir>
#include <QProcess>

QString SystemLauncher::unknownTargetText(const QString &target)
{
    return QStringLiteral("Не удалось открыть \"%1\".\n"
                          "Это не адрес (http://, https://, ftp://, mailto:, www.), не существующий файл "
                          "и не программа. Программа запускается по имени или полному пути, без параметров.")
        .arg(target);
}

QString SystemLauncher::failedStartText(const QString &target)
{
    return QStringLiteral("Не удалось открыть \"%1\": система не смогла его запустить.").arg(target);
}

// The desktop's opener and a detached process both leave the window state to
// the opened application, so the show mode has no effect here. An empty
// target opens nothing and says nothing.
void SystemLauncher::open(QWidget *owner, const QString &target, ShowMode)
{
    const LaunchPlan plan = planLaunch(target, QDir::currentPath());
    switch (plan.kind) {
    case LaunchPlan::OpenUrl:
        if (!QDesktopServices::openUrl(plan.url))
            typedBox(BoxKind::Error, failedStartText(target), BoxOk, owner);
        break;
    case LaunchPlan::StartProgram:
        if (!QProcess::startDetached(plan.program, {}, QDir::currentPath()))
            typedBox(BoxKind::Error, failedStartText(target), BoxOk, owner);
        break;
    case LaunchPlan::Nothing:
        if (!target.isEmpty())
            typedBox(BoxKind::Error, unknownTargetText(target), BoxOk, owner);
        break;
    }
}
