#pragma once
#include <QString>
#include <QUrl>
#include <QtPlugin>
#include <functional>
#include <memory>

class QWidget;

// How views draw: through the GPU, or on the processor alone.
enum class ViewDrawing { Gpu, Software };

// How a page's renderer process ended: by itself, or ended by the view
// because its page stopped answering.
enum class RendererEnd { Crashed, Killed, Failed, Unresponsive };

// What showing a document again means to the page that shows it.
enum class DocumentShowing {
    Edited,   // the same document, changed: it keeps its place
    Replaced, // another document: a fresh page, whatever the last one was doing
};

// A browser view embedded in a window.
class WebView {
public:
    virtual ~WebView() = default;
    virtual QWidget *widget() = 0;
    // Shows the page at url in a fresh page, so that a page still running a
    // script gives way at once. A local page reads the files of its own folder
    // and nothing else on the disk.
    virtual void navigate(const QUrl &url) = 0;
    // The address shown; a local page's as the address of its file.
    virtual QUrl url() const = 0;
    // Shows the page in the local file `file` as if it stood in the folder
    // baseUrl: its relative links read that folder.
    virtual void showDocument(const QUrl &file, const QUrl &baseUrl, DocumentShowing showing) = 0;
    // Loads the page shown once more (after its renderer ended, too).
    virtual void reload() = 0;
    // The title of the page shown; empty until one has arrived.
    virtual QString title() const = 0;
    // Whether the page shown is still loading.
    virtual bool isLoading() const = 0;
    // Asks the page for a sign of life: answered runs when it replies, which
    // it never does while a script of the page runs without end.
    virtual void askAlive(std::function<void()> answered) = 0;
    // Ends the renderer of a page that stopped answering; the handler given
    // to onRendererEnded then hears RendererEnd::Unresponsive.
    virtual void endUnresponsiveRenderer() = 0;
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
    // How the views draw; told once, before anything else is asked of the factory.
    virtual void setDrawing(ViewDrawing drawing) = 0;
    // Readies window, before its native window exists, to take a view later
    // without making its native window anew (which would drop its maximised
    // state and flash it). Throws Failure when no view can be made.
    virtual void prepareWindow(QWidget *window) = 0;
    // A new view inside parent; throws Failure when no view can be made.
    virtual std::unique_ptr<WebView> create(QWidget *parent) = 0;
};

#define TagloomWebViewFactory_iid "org.example.tagloom.WebViewFactory/3.0.1"
Q_DECLARE_INTERFACE(WebViewFactory, TagloomWebViewFactory_iid)
