// Serves the browser view's own scheme: a page's folder, read-only.
#pragma once
#include <QWebEngineUrlSchemeHandler>

class PageFolders;

class PageSchemeHandler : public QWebEngineUrlSchemeHandler {
    Q_OBJECT
public:
    PageSchemeHandler(PageFolders &folders, QObject *parent);

    // Makes the scheme known to the engine; once, before its first profile.
    static void registerScheme();

    void requestStarted(QWebEngineUrlRequestJob *job) override;

private:
    PageFolders &m_folders;
};
