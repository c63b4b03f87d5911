#pragma once
#include <QString>
#include <QUrl>
#include <QtPlugin>
#include <functional>
#include <memory>

class QWidget;

// How a page's renderer process ended when nobody asked it to.
enum class RendererEnd { Crashed, Killed, Failed };

// A browser view embedded in a window.
class WebView {
public:
    virtual ~WebView() = default;
    virtual QWidget *widget() = 0;
    virtual void navigate(const QUrl &url) = 0;
    virtual QUrl url() const = 0;
    // Shows the page in the local file `file`, whose relative links resolve
    // against baseUrl. Showing the same file again keeps the scroll position.
    virtual void showDocument(const QUrl &file, const QUrl &baseUrl) = 0;
    // Loads the page shown once more (after its renderer ended, too).
    virtual void reload() = 0;
    // The title of the page shown; empty until one has arrived.
    virtual QString title() const = 0;
    // Called whenever the renderer ends by a crash or a kill; the view shows
    // nothing until it is reloaded or sent elsewhere. (A callback rather than a
    // Qt signal: the plugin and the program each hold their own copy of this header.)
    virtual void onRendererEnded(std::function<void(RendererEnd how, int exitCode)> handler) = 0;
};

// Makes web views. The real one lives in a plugin loaded on first use, so the
// program pays for a browser engine only when a page is shown.
class WebViewFactory {
public:
    virtual ~WebViewFactory() = default;
    // Readies window, before its native window exists, to take a view later
    // without making its native window anew (which would drop its maximised
    // state and flash it). Throws Failure when no view can be made.
    virtual void prepareWindow(QWidget *window) = 0;
    // A new view inside parent; throws Failure when no view can be made.
    virtual std::unique_ptr<WebView> create(QWidget *parent) = 0;
};

#define TagloomWebViewFactory_iid "org.example.tagloom.WebViewFactory/2.0"
Q_DECLARE_INTERFACE(WebViewFactory, TagloomWebViewFactory_iid)
