/*
 * Decides whether pages are drawn by the GPU or in software: here() gathers the facts from the
 * system, and choose() weighs them without touching it.
 */
#include "platform/view_drawing.h"
#include <QDir>
#include <QFile>
#include <unistd.h>

namespace ViewDrawingChoice {

ViewDrawing choose(const Facts &facts)
{
    const QByteArray backend = facts.quickBackend.trimmed().toLower();
    // Any other backend named means the GPU, even with LIBGL_ALWAYS_SOFTWARE set.
    if (!backend.isEmpty())
        return backend == "software" ? ViewDrawing::Software : ViewDrawing::Gpu;
    const QByteArray libGlSoftware = facts.libGlAlwaysSoftware.trimmed();
    if (!libGlSoftware.isEmpty() && libGlSoftware != "0" && libGlSoftware.toLower() != "false")
        return ViewDrawing::Software;
    return facts.gpuRenderNode ? ViewDrawing::Gpu : ViewDrawing::Software;
}

Facts here()
{
    return {gpuRenderNodeIn(QStringLiteral("/dev/dri")), qgetenv("QT_QUICK_BACKEND"), qgetenv("LIBGL_ALWAYS_SOFTWARE")};
}

bool gpuRenderNodeIn(const QString &deviceFolder)
{
    const QDir folder(deviceFolder);
    // Render nodes are device files, which QDir lists only with the System filter; access() then
    // requires both reading and writing.
    for (const QString &name : folder.entryList({QStringLiteral("renderD*")}, QDir::System | QDir::Files)) {
        if (::access(QFile::encodeName(folder.filePath(name)).constData(), R_OK | W_OK) == 0)
            return true;
    }
    return false;
}

} // namespace ViewDrawingChoice
