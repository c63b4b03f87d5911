#pragma once
#include <QString>
#include <QUrl>
#include <QtPlugin>
#include <memory>

class QWidget;

// A browser view embedded in a window.
class WebView {
public:
    virtual ~WebView() = default;
    virtual QWidget *widget() = 0;
    virtual void navigate(const QUrl &url) = 0;
    virtual QUrl url() const = 0;
    // Shows html as a page at baseUrl (relative links resolve against it),
    // keeping the scroll position of the page it replaces.
    virtual void setHtml(const QString &html, const QUrl &baseUrl) = 0;
    // The title of the page shown; empty until one has arrived.
    virtual QString title() const = 0;
};

// Makes web views. The real one lives in a plugin loaded on first use, so the
// program pays for a browser engine only when a page is shown.
class WebViewFactory {
public:
    virtual ~WebViewFactory() = default;
    // A new view inside parent; throws Failure when no view can be made.
    virtual std::unique_ptr<WebView> create(QWidget *parent) = 0;
};

#define TagloomWebViewFactory_iid "org.example.tagloom.WebViewFactory/1.0"
Q_DECLARE_INTERFACE(WebViewFactory, TagloomWebViewFactory_iid)
