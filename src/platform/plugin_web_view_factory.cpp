/*
 * Finds the web-view plugin among candidate paths, loads it on first need and forwards view
 * creation to it. The drawing mode is settled before the load, because the shared GL context is
 * provided according to it and the plugin is then told the same mode. Once loaded, both plugin and
 * mode stay fixed for this factory.
 */
#include "base/failure.h"
#include "platform/real_seams.h"
#include "platform/shared_gl_context.h"
#include "platform/view_drawing.h"
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QPluginLoader>

namespace {

constexpr char PluginFile[] = "libtagloom_webview.so";

// Beside the program in the build tree; the installed plugin folder (relative to the
// program's folder), then lib/tagloom/ and lib/ of the prefix.
QStringList pluginCandidates()
{
    const QDir programFolder(QCoreApplication::applicationDirPath());
    return {programFolder.filePath(QString::fromLatin1(PluginFile)),
            programFolder.filePath(QStringLiteral(TAGLOOM_PLUGIN_FOLDER "/") + QString::fromLatin1(PluginFile)),
            programFolder.filePath(QStringLiteral("../lib/tagloom/") + QString::fromLatin1(PluginFile)),
            programFolder.filePath(QStringLiteral("../lib/") + QString::fromLatin1(PluginFile))};
}

} // namespace

PluginWebViewFactory::PluginWebViewFactory(QStringList candidates) : m_candidates(std::move(candidates)) {}

ViewDrawing PluginWebViewFactory::drawing()
{
    // Chosen once and then kept, so later callers get the same answer as the GL setup in loaded().
    if (!m_drawing)
        m_drawing = ViewDrawingChoice::choose(ViewDrawingChoice::here());
    return *m_drawing;
}

void PluginWebViewFactory::setDrawing(ViewDrawing drawing)
{
    // Ignored after the load, since the plugin has already been given its mode.
    if (!m_loaded)
        m_drawing = drawing;
}

WebViewFactory &PluginWebViewFactory::loaded()
{
    if (!m_loaded) {
        // Must come before the plugin is loaded. Calling drawing() here also fills m_drawing,
        // which is dereferenced further down.
        if (drawing() == ViewDrawing::Gpu)
            provideSharedGlContext();
        else
            provideUnmadeSharedGlContext();
        QString reason = QStringLiteral("file %1 not found").arg(QString::fromLatin1(PluginFile));
        for (const QString &candidate : m_candidates.isEmpty() ? pluginCandidates() : m_candidates) {
            if (!QFileInfo::exists(candidate))
                continue;
            // Destroying the loader does not unload the library, so the instance outlives this
            // loop.
            QPluginLoader loader(QFileInfo(candidate).canonicalFilePath());
            QObject *instance = loader.instance();
            m_loaded = qobject_cast<WebViewFactory *>(instance);
            if (m_loaded)
                break;
            // A later failure replaces an earlier one, so the message tells of the last existing
            // candidate. After a throw m_loaded is still null, and the next call searches again.
            reason = instance ? QStringLiteral("%1 was built for another version of the program").arg(candidate)
                              : loader.errorString();
        }
        if (!m_loaded)
            throw Failure(QStringLiteral("The web view could not be loaded: ") + reason);
        m_loaded->setDrawing(*m_drawing);
    }
    return *m_loaded;
}

// A view that draws in software needs no readied window, so the engine loads
// only once the window is on the screen.
void PluginWebViewFactory::prepareWindow(QWidget *window)
{
    if (drawing() == ViewDrawing::Gpu)
        loaded().prepareWindow(window);
}

std::unique_ptr<WebView> PluginWebViewFactory::create(QWidget *parent)
{
    return loaded().create(parent);
}
