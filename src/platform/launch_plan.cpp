#include "platform/launch_plan.h"
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace {

bool hasOpenableScheme(const QString &target)
{
    static const QStringList schemes = {QStringLiteral("http:"), QStringLiteral("https:"),
                                        QStringLiteral("ftp:"), QStringLiteral("mailto:"),
                                        QStringLiteral("file:")};
    for (const QString &scheme : schemes)
        if (target.startsWith(scheme, Qt::CaseInsensitive))
            return true;
    return false;
}

bool isBareProgramName(const QString &target)
{
    if (target.contains(u'/') || target == u"." || target == u"..")
        return false;
    for (const QChar c : target)
        if (c.unicode() < 0x20 || c.unicode() == 0x7f)
            return false;
    return true;
}

} // namespace

LaunchPlan planLaunch(const QString &target, const QString &workingDirectory, const QStringList &searchPath)
{
    LaunchPlan plan;
    if (target.isEmpty() || target.contains(QChar(0)))
        return plan;

    if (hasOpenableScheme(target)) {
        const QUrl url(target, QUrl::TolerantMode);
        if (url.isValid()) {
            plan.kind = LaunchPlan::OpenUrl;
            plan.url = url;
        }
        return plan;
    }

    const QFileInfo local(QDir(workingDirectory), target);
    if (local.exists()) {
        plan.kind = LaunchPlan::OpenUrl;
        plan.url = QUrl::fromLocalFile(QDir::cleanPath(local.absoluteFilePath()));
        return plan;
    }

    if (target.startsWith(QStringLiteral("www."), Qt::CaseInsensitive) && target.size() > 4) {
        const QUrl url(QStringLiteral("http://") + target, QUrl::TolerantMode);
        if (url.isValid() && !url.host().isEmpty()) {
            plan.kind = LaunchPlan::OpenUrl;
            plan.url = url;
        }
        return plan;
    }

    if (isBareProgramName(target)) {
        const QString program = QStandardPaths::findExecutable(target, searchPath);
        if (!program.isEmpty()) {
            plan.kind = LaunchPlan::StartProgram;
            plan.program = program;
        }
    }
    return plan;
}
