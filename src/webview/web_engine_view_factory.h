// The web-view plugin: QWebEngineView behind the program's web-view interface.
#pragma once
#include "platform/page_folders.h"
#include "platform/web_view.h"
#include <QObject>

class QWebEngineProfile;

class WebEngineViewFactory : public QObject, public WebViewFactory {
    Q_OBJECT
    Q_PLUGIN_METADATA(IID TagloomWebViewFactory_iid)
    Q_INTERFACES(WebViewFactory)
public:
    void setDrawing(ViewDrawing drawing) override;
    void prepareWindow(QWidget *window) override;
    std::unique_ptr<WebView> create(QWidget *parent) override;

private:
    void startEngine();

    QWebEngineProfile *m_profile = nullptr; // one for every view, owned by the application
    PageFolders m_folders;                  // what the views' pages may read
    ViewDrawing m_drawing = ViewDrawing::Gpu;
};
