#include "web_engine_view_factory.h"
#include "platform/failure.h"
#include <QPointer>
#include <QWebEnginePage>
#include <QWebEngineView>
#include <unistd.h>

namespace {

class WebEngineView : public WebView {
public:
    explicit WebEngineView(QWidget *parent) : m_view(new QWebEngineView(parent))
    {
        QObject::connect(m_view->page(), &QWebEnginePage::loadFinished, m_view, [this](bool) {
            if (m_restoreScroll.isNull())
                return;
            m_view->page()->runJavaScript(QStringLiteral("window.scrollTo(%1, %2);")
                                              .arg(m_restoreScroll.x())
                                              .arg(m_restoreScroll.y()));
            m_restoreScroll = {};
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
        m_view->setUrl(url);
    }
    QUrl url() const override { return m_view->url(); }
    void setHtml(const QString &html, const QUrl &baseUrl) override
    {
        m_restoreScroll = m_view->page()->scrollPosition();
        m_view->setHtml(html, baseUrl);
    }
    QString title() const override { return m_view->title(); }

private:
    QPointer<QWebEngineView> m_view;
    QPointF m_restoreScroll;
};

} // namespace

std::unique_ptr<WebView> WebEngineViewFactory::create(QWidget *parent)
{
    // Chromium refuses to start as root with its sandbox on.
    if (geteuid() == 0 && qEnvironmentVariableIsEmpty("QTWEBENGINE_CHROMIUM_FLAGS"))
        qputenv("QTWEBENGINE_CHROMIUM_FLAGS", "--no-sandbox");
    try {
        return std::make_unique<WebEngineView>(parent);
    } catch (const std::exception &error) {
        throw Failure(QString::fromLocal8Bit(error.what()));
    }
}
