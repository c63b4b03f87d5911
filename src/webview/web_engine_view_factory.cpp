#include "web_engine_view_factory.h"
#include "platform/browser_switches.h"
#include "platform/failure.h"
#include <QCoreApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QOpenGLWidget>
#include <QPointer>
#include <QWebEnginePage>
#include <QWebEngineProfile>
#include <QWebEngineView>
#include <unistd.h>

namespace {

QString javaScriptString(const QString &text)
{
    const QByteArray array = QJsonDocument(QJsonArray{text}).toJson(QJsonDocument::Compact);
    return QString::fromUtf8(array.mid(1, array.size() - 2));
}

// A followed document is shown from a file of its own whose links resolve
// against the document's folder: a link to "#part" there would leave the
// page for the folder, so it scrolls the page instead.
class DocumentPage : public QWebEnginePage {
public:
    using QWebEnginePage::QWebEnginePage;

    QUrl document;
    QUrl base;

protected:
    bool acceptNavigationRequest(const QUrl &target, NavigationType type, bool isMainFrame) override
    {
        if (isMainFrame && type == NavigationTypeLinkClicked && !document.isEmpty() && url() == document &&
            target.hasFragment() && target.adjusted(QUrl::RemoveFragment) == base) {
            runJavaScript(QStringLiteral("location.hash = %1;")
                              .arg(javaScriptString(target.fragment(QUrl::FullyEncoded))));
            return false;
        }
        return QWebEnginePage::acceptNavigationRequest(target, type, isMainFrame);
    }
};

class WebEngineView : public WebView {
public:
    WebEngineView(QWebEngineProfile *profile, QWidget *parent) : m_view(new QWebEngineView(parent))
    {
        m_page = new DocumentPage(profile, m_view);
        m_view->setPage(m_page);
        QObject::connect(m_page, &QWebEnginePage::loadFinished, m_view, [this](bool) {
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
                             if (status == QWebEnginePage::NormalTerminationStatus || !m_rendererEnded)
                                 return;
                             m_rendererEnded(status == QWebEnginePage::CrashedTerminationStatus ? RendererEnd::Crashed
                                             : status == QWebEnginePage::KilledTerminationStatus
                                                 ? RendererEnd::Killed
                                                 : RendererEnd::Failed,
                                             exitCode);
                         });
    }
    ~WebEngineView() override
    {
        if (m_view && !m_view->parent())
            delete m_view;
    }

    QWidget *widget() override { return m_view; }
    void navigate(const QUrl &url) override
    {
        m_restoreScroll = {};
        m_page->document.clear();
        m_view->setUrl(url);
    }
    QUrl url() const override { return m_view->url(); }
    void showDocument(const QUrl &file, const QUrl &baseUrl) override
    {
        m_page->base = baseUrl;
        if (m_page->document == file && m_view->url() == file) {
            m_restoreScroll = m_page->scrollPosition();
            m_page->triggerAction(QWebEnginePage::Reload);
            return;
        }
        m_restoreScroll = {};
        m_page->document = file;
        m_view->setUrl(file);
    }
    void reload() override { m_page->triggerAction(QWebEnginePage::Reload); }
    QString title() const override { return m_view->title(); }
    void onRendererEnded(std::function<void(RendererEnd, int)> handler) override { m_rendererEnded = std::move(handler); }

private:
    QPointer<QWebEngineView> m_view;
    DocumentPage *m_page = nullptr;
    QPointF m_restoreScroll;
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
    try {
        // Off the record: the preview keeps no cache, cookies or history on
        // disk, and the engine starts without setting up its storage.
        m_profile = new QWebEngineProfile(QCoreApplication::instance());
    } catch (const std::exception &error) {
        throw Failure(QString::fromLocal8Bit(error.what()));
    }
}

void WebEngineViewFactory::prepareWindow(QWidget *window)
{
    // The view draws through OpenGL. A window made without any such child gets
    // a native window that cannot show it, and Qt makes that native window anew
    // when the view arrives; this hidden child has it made right from the start.
    auto *surface = new QOpenGLWidget(window);
    surface->setObjectName(QStringLiteral("ViewSurface"));
    surface->hide();
}

std::unique_ptr<WebView> WebEngineViewFactory::create(QWidget *parent)
{
    startEngine();
    try {
        return std::make_unique<WebEngineView>(m_profile, parent);
    } catch (const std::exception &error) {
        throw Failure(QString::fromLocal8Bit(error.what()));
    }
}
