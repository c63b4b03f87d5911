#include "web_engine_view_factory.h"
#include "platform/browser_switches.h"
#include "page_scheme_handler.h"
#include "platform/failure.h"
#include "platform/page_folders.h"
#include <QCoreApplication>
#include <QPointer>
#include <QQuickWidget>
#include <QQuickWindow>
#include <QWebEnginePage>
#include <QWebEngineProfile>
#include <QWebEngineScript>
#include <QWebEngineSettings>
#include <QWebEngineView>
#include <csignal>
#include <unistd.h>
#include <utility>

namespace {

// Pages go to the disk through the view's own scheme alone.
class GuardedPage : public QWebEnginePage {
public:
    using QWebEnginePage::QWebEnginePage;

protected:
    bool acceptNavigationRequest(const QUrl &target, NavigationType type, bool isMainFrame) override
    {
        if (target.isLocalFile())
            return false;
        return QWebEnginePage::acceptNavigationRequest(target, type, isMainFrame);
    }
};

class WebEngineView : public WebView {
public:
    WebEngineView(QWebEngineProfile *profile, PageFolders &folders, QWidget *parent)
        : m_view(new QWebEngineView(parent)), m_profile(profile), m_folders(folders)
    {
        freshPage();
    }
    ~WebEngineView() override
    {
        if (m_view && !m_view->parent())
            delete m_view;
    }

    QWidget *widget() override { return m_view; }
    void navigate(const QUrl &url) override
    {
        freshPage();
        m_page->setUrl(url.isLocalFile() ? m_folders.addressOf(url.toLocalFile()) : url);
    }
    QUrl url() const override { return m_folders.localAddress(m_page->url()); }
    void showDocument(const QUrl &file, const QUrl &baseUrl, DocumentShowing showing) override
    {
        const QUrl address = m_folders.addressOfStandIn(file.toLocalFile(), baseUrl.toLocalFile());
        // The same page, though a link within it may have added a fragment.
        if (showing == DocumentShowing::Edited && m_document == address &&
            m_page->url().adjusted(QUrl::RemoveFragment) == address) {
            m_restoreScroll = m_page->scrollPosition();
            m_page->triggerAction(QWebEnginePage::Reload);
            return;
        }
        freshPage();
        m_document = address;
        m_page->setUrl(address);
    }
    void reload() override { m_page->triggerAction(QWebEnginePage::Reload); }
    QString title() const override { return m_page->title(); }
    bool isLoading() const override { return m_loading; }
    void askAlive(std::function<void()> answered) override
    {
        m_page->runJavaScript(QStringLiteral("1"), QWebEngineScript::ApplicationWorld,
                              [answered = std::move(answered)](const QVariant &result) {
                                  if (result.isValid())
                                      answered();
                              });
    }
    void endUnresponsiveRenderer() override
    {
        const qint64 renderer = m_page->renderProcessPid();
        if (renderer <= 0)
            return;
        m_endingUnresponsive = true;
        ::kill(pid_t(renderer), SIGKILL);
    }
    void onRendererEnded(std::function<void(RendererEnd, int)> handler) override { m_rendererEnded = std::move(handler); }

private:
    // A page of its own for each page or document opened: the renderer of a
    // page that hangs goes with it, where loading another page into it would
    // wait behind the script that never ends.
    void freshPage()
    {
        QWebEnginePage *old = m_page;
        m_page = new GuardedPage(m_profile, m_view);
        m_view->setPage(m_page);
        if (old) {
            old->disconnect();
            old->deleteLater();
        }
        m_document.clear();
        m_restoreScroll = {};
        m_endingUnresponsive = false;
        m_loading = false;
        QObject::connect(m_page, &QWebEnginePage::loadStarted, m_view, [this] { m_loading = true; });
        QObject::connect(m_page, &QWebEnginePage::loadFinished, m_view, [this](bool) {
            m_loading = false;
            if (m_restoreScroll.isNull())
                return;
            // A reload puts the page back where it was by itself; this is for the
            // pages it does not (one that was still loading, say).
            m_page->runJavaScript(QStringLiteral("if (window.scrollX == 0 && window.scrollY == 0) "
                                                 "window.scrollTo(%1, %2);")
                                      .arg(m_restoreScroll.x())
                                      .arg(m_restoreScroll.y()));
            m_restoreScroll = {};
        });
        QObject::connect(m_page, &QWebEnginePage::renderProcessTerminated, m_view,
                         [this](QWebEnginePage::RenderProcessTerminationStatus status, int exitCode) {
                             const bool unresponsive = std::exchange(m_endingUnresponsive, false);
                             if (status == QWebEnginePage::NormalTerminationStatus || !m_rendererEnded)
                                 return;
                             m_rendererEnded(unresponsive ? RendererEnd::Unresponsive
                                             : status == QWebEnginePage::CrashedTerminationStatus ? RendererEnd::Crashed
                                             : status == QWebEnginePage::KilledTerminationStatus
                                                 ? RendererEnd::Killed
                                                 : RendererEnd::Failed,
                                             exitCode);
                         });
    }

    QPointer<QWebEngineView> m_view;
    QWebEngineProfile *m_profile;
    PageFolders &m_folders;
    QWebEnginePage *m_page = nullptr; // a child of the view
    QUrl m_document;                  // the address of the document shown, if one is
    QPointF m_restoreScroll;
    bool m_endingUnresponsive = false;
    bool m_loading = false;
    std::function<void(RendererEnd, int)> m_rendererEnded;
};

} // namespace

void WebEngineViewFactory::startEngine()
{
    if (m_profile)
        return;
    const QByteArray switches =
        BrowserSwitches::forEngine(qgetenv("QTWEBENGINE_CHROMIUM_FLAGS"), geteuid() == 0,
                                   qEnvironmentVariableIntValue("QTWEBENGINE_DISABLE_SANDBOX") != 0);
    qputenv("QTWEBENGINE_CHROMIUM_FLAGS", switches);
    // At its start the engine asks whether OpenGL may be used from several
    // threads, which on X makes a trial context and so loads the graphics
    // driver. Drawing in software it uses no OpenGL at all: the trial is skipped
    // (Qt reads the variable once) and the variable does not outlive the start.
    const bool skipGlTrial =
        m_drawing == ViewDrawing::Software && !qEnvironmentVariableIsSet("QT_OPENGL_NO_SANITY_CHECK");
    if (skipGlTrial)
        qputenv("QT_OPENGL_NO_SANITY_CHECK", "1");
    struct TrialVariable {
        bool set;
        ~TrialVariable()
        {
            if (set)
                qunsetenv("QT_OPENGL_NO_SANITY_CHECK");
        }
    } const trialVariable{skipGlTrial};
    try {
        // The scheme must be known before the engine starts with the first profile.
        PageSchemeHandler::registerScheme();
        // Off the record: the preview keeps no cache, cookies or history on
        // disk, and the engine starts without setting up its storage.
        m_profile = new QWebEngineProfile(QCoreApplication::instance());
        // Pages come through the view's own scheme; a page that still is a
        // local file (one saved from the web, opened by a link) reads nothing else.
        m_profile->settings()->setAttribute(QWebEngineSettings::LocalContentCanAccessFileUrls, false);
        m_profile->settings()->setAttribute(QWebEngineSettings::LocalContentCanAccessRemoteUrls, false);
        // A page that names no encoding is read as the editor reads it.
        m_profile->settings()->setDefaultTextEncoding(QStringLiteral("windows-1251"));
        m_profile->installUrlSchemeHandler(PageFolders::Scheme, new PageSchemeHandler(m_folders, m_profile));
    } catch (const std::exception &error) {
        throw Failure(QString::fromLocal8Bit(error.what()));
    }
}

// In software, Qt Quick draws the view into an image the window shows as any
// widget; the engine then composites its pages without OpenGL too.
void WebEngineViewFactory::setDrawing(ViewDrawing drawing)
{
    m_drawing = drawing;
    if (drawing == ViewDrawing::Software)
        QQuickWindow::setGraphicsApi(QSGRendererInterface::Software);
}

void WebEngineViewFactory::prepareWindow(QWidget *window)
{
    // The view draws its page through a QQuickWidget, which on most platforms
    // renders to a texture. A window made without any such child gets a native
    // window that cannot show it, and Qt makes that native window anew when the
    // view arrives; this hidden one has it made right from the start (and,
    // where the platform draws Qt Quick in software, changes nothing).
    auto *surface = new QQuickWidget(window);
    surface->setObjectName(QStringLiteral("ViewSurface"));
    surface->hide();
}

std::unique_ptr<WebView> WebEngineViewFactory::create(QWidget *parent)
{
    startEngine();
    try {
        return std::make_unique<WebEngineView>(m_profile, m_folders, parent);
    } catch (const std::exception &error) {
        throw Failure(QString::fromLocal8Bit(error.what()));
    }
}
