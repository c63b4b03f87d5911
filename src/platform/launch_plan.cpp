/*
 * Sorts a target into a web or file address, a program to start, or nothing, by tests whose order
 * matters: the first that claims the target decides. It looks at the file system but opens and
 * starts nothing itself, so the caller acts on the returned plan.
 */
#include "platform/launch_plan.h"
#include <QDir>
#include <QFile>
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

// An executable file that is a program: a binary or a script with its interpreter
// line, not a document that merely carries the executable bit.
bool isProgramFile(const QFileInfo &file)
{
    // Folders usually carry the executable bit too, so the file test is needed as well.
    if (!file.isFile() || !file.isExecutable())
        return false;
    QFile program(file.absoluteFilePath());
    if (!program.open(QIODevice::ReadOnly))
        return false;
    const QByteArray start = program.read(4);
    // The literal is split because E is a hex digit and would otherwise be read as part of the
    // \x7f escape.
    return start == "\x7f" "ELF" || start.startsWith("#!");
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
        // An address that does not parse ends as Nothing; it is not tried as a file or program
        // name.
        return plan;
    }

    const QFileInfo local(QDir(workingDirectory), target);
    // Only a full path starts a program here; a relative name of the same file is opened like a
    // document below.
    if (QDir::isAbsolutePath(target) && isProgramFile(local)) {
        plan.kind = LaunchPlan::StartProgram;
        plan.program = QDir::cleanPath(local.absoluteFilePath());
        return plan;
    }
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
