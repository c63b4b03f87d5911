// First showing of the preview window: time until a local page has loaded in
// the browser view, and the memory the view adds. Run under X (xvfb-run) from
// the build tree, beside which the web-view plugin lies.
#include "platform/web_view.h"
#include "web/preview_window.h"
#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <cstdio>
#include <unistd.h>

namespace {

long residentKilobytes()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : status.readAll().split('\n'))
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').first().toLong();
    return -1;
}

} // namespace

int main(int argc, char *argv[])
{
    if (geteuid() == 0 && qEnvironmentVariableIsEmpty("QTWEBENGINE_CHROMIUM_FLAGS"))
        qputenv("QTWEBENGINE_CHROMIUM_FLAGS", "--no-sandbox");
    QApplication app(argc, argv);
    // The plugin is looked for beside the program: copy build/bin/libtagloom_webview.so into build/bench.
    QTemporaryDir folder;
    QFile page(folder.filePath(QStringLiteral("page.html")));
    if (!page.open(QIODevice::WriteOnly))
        return 1;
    page.write("<html><head><title>bench</title></head><body><h1>Page</h1></body></html>");
    page.close();

    TForm2 form;
    app.processEvents();
    const long before = residentKilobytes();
    QElapsedTimer timer;
    timer.start();
    form.show();
    if (!form.webView()) {
        std::fprintf(stderr, "no web view: is libtagloom_webview.so beside this program?\n");
        return 1;
    }
    form.webView()->navigate(QUrl::fromLocalFile(page.fileName()));
    while (form.webView()->title() != QLatin1String("bench") && timer.elapsed() < 30000)
        app.processEvents(QEventLoop::AllEvents, 5);
    const qint64 loaded = timer.elapsed();
    std::printf("first showing until the page has loaded: %lld ms\n", static_cast<long long>(loaded));
    std::printf("resident memory: %ld kB before, %ld kB after (+%ld kB)\n", before, residentKilobytes(),
                residentKilobytes() - before);
    return 0;
}
