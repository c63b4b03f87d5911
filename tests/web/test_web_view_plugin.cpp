// The real browser view: the plugin from the build tree shows a local page.
#include "platform/shared_gl_context.h"
#include "platform/web_view.h"
#include <QApplication>
#include <QFile>
#include <QPluginLoader>
#include <QTemporaryDir>
#include <QWidget>
#include <QtTest>

namespace {

bool browserEngineMapped()
{
    QFile maps(QStringLiteral("/proc/self/maps"));
    return maps.open(QIODevice::ReadOnly) && maps.readAll().contains("libQt6WebEngine");
}

} // namespace

class WebViewPluginTest : public QObject {
    Q_OBJECT

private slots:
    void showsALocalPageAndItsTitle()
    {
        QVERIFY(!browserEngineMapped());
        const QString pluginPath = QStringLiteral(TAGLOOM_BINARY_DIR "/bin/libtagloom_webview.so");
        if (!QFile::exists(pluginPath))
            QSKIP("the web-view plugin is not built here");
        // As the program does: the shared context is made just before the plugin loads.
        provideSharedGlContext();
        QPluginLoader loader(pluginPath);
        auto *factory = qobject_cast<WebViewFactory *>(loader.instance());
        QVERIFY2(factory, qPrintable(loader.errorString()));
        QVERIFY(browserEngineMapped());

        QTemporaryDir folder;
        QFile page(folder.filePath(QStringLiteral("страница.html")));
        QVERIFY(page.open(QIODevice::WriteOnly));
        page.write("<html><head><title>Проба</title></head><body><p>Текст</p></body></html>");
        page.close();

        QWidget window;
        window.resize(400, 300);
        std::unique_ptr<WebView> view = factory->create(&window);
        view->widget()->resize(400, 300);
        window.show();
        const QUrl url = QUrl::fromLocalFile(page.fileName());
        view->navigate(url);
        QTRY_COMPARE_WITH_TIMEOUT(view->title(), QStringLiteral("Проба"), 30000);
        QCOMPARE(view->url(), url);

        QTemporaryDir pageFolder;
        QFile document(pageFolder.filePath(QStringLiteral("document.html")));
        QVERIFY(document.open(QIODevice::WriteOnly));
        document.write("<title>Документ</title><img src=\"pic.png\">");
        document.close();
        view->showDocument(QUrl::fromLocalFile(document.fileName()), QUrl::fromLocalFile(folder.path() + QLatin1Char('/')));
        QTRY_COMPARE_WITH_TIMEOUT(view->title(), QStringLiteral("Документ"), 30000);
    }
};

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    WebViewPluginTest test;
    return QTest::qExec(&test, argc, argv);
}
#include "test_web_view_plugin.moc"
