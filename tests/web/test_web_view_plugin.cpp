// The real browser view: the plugin from the build tree shows local pages, the
// followed document of any size, and the preview window's own behaviour with it.
#include "platform/seams.h"
#include "base/failure.h"
#include "platform/real_seams.h"
#include "platform/web_view.h"
#include "support/scripted_seams.h"
#include "support/test_files.h"
#include "web/followed_page_file.h"
#include "web/preview_window.h"
#include "web/view_crash_notice.h"
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QImage>
#include <QLabel>
#include <QPluginLoader>
#include <QPushButton>
#include <QTemporaryDir>
#include <QWidget>
#include <QWindow>
#include <QtTest>
#include <csignal>
#include <unistd.h>

namespace {

// The build directory is joined on at compile time, so the test takes the plugin of the very tree
// it was built in. A missing file leads to a skip in initTestCase, not to a failure.
const QString PluginPath = QStringLiteral(TAGLOOM_BINARY_DIR "/bin/libtagloom_webview.so");
// Milliseconds, and an upper limit only: the QTRY macros run the event loop and go on as soon as
// their condition holds.
constexpr int EngineWait = 30000;

bool browserEngineMapped()
{
    // Searches the list of files mapped into this process for the engine library's name. A list
    // that can't be opened counts as "not mapped".
    QFile maps(QStringLiteral("/proc/self/maps"));
    return maps.open(QIODevice::ReadOnly) && maps.readAll().contains("libQt6WebEngine");
}

// The plugin built beside the program, loaded as the program loads it.
PluginWebViewFactory &builtPlugin()
{
    // A function-local static is built at the first call and kept until the program ends, so all
    // tests share one factory and one loaded plugin.
    static PluginWebViewFactory plugin({PluginPath});
    return plugin;
}

// The graphics driver: OpenGL in software compiles with LLVM.
bool graphicsDriverMapped()
{
    // Either mark is enough. The answer covers the whole process up to this moment, so it is asked
    // after pages have been shown.
    const QByteArray maps = fileBytes(QStringLiteral("/proc/self/maps"));
    return maps.contains("/dri/") || maps.contains("libLLVM");
}

// The processes that draw pages for this program (each a descendant with --type=renderer).
QList<pid_t> ourRenderers()
{
    QList<pid_t> found;
    // Gives 0 when the process has already gone, which ends the climb below.
    const auto parentOf = [](pid_t pid) {
        QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
        if (!stat.open(QIODevice::ReadOnly))
            return pid_t(0);
        // The command name stands in parentheses and may itself hold spaces or brackets, so the
        // split starts after the last ')'. From "4321 (a (b) c) S 4300 ..." remains "S 4300 ...",
        // whose second word, 4300, is the parent.
        const QByteArray text = stat.readAll();
        return pid_t(text.mid(text.lastIndexOf(')') + 2).split(' ').value(1).toInt());
    };
    for (const QString &entry : QDir(QStringLiteral("/proc")).entryList(QDir::Dirs)) {
        bool number = false;
        // /proc also holds names such as "self" and "sys"; only names that are numbers are
        // processes.
        const pid_t pid = entry.toInt(&number);
        if (!number || !fileBytes(QStringLiteral("/proc/%1/cmdline").arg(pid)).contains("--type=renderer"))
            continue;
        // Climbs through all ancestors, since a renderer may be started by a helper process and
        // not by this one directly. Stops at process 1 or at 0, and the break keeps a renderer
        // from being added twice.
        for (pid_t up = parentOf(pid); up > 1; up = parentOf(up))
            if (up == getpid()) {
                found.append(pid);
                break;
            }
    }
    return found;
}

} // namespace

// Runs the slots in the order they are declared, with initTestCase first. The folder is shared by
// the tests and removed with this object, so each test gives its files names of its own there;
// tests that need a separate layout make another temporary folder.
class WebViewPluginTest : public QObject {
    Q_OBJECT

    QTemporaryDir folder;

private slots:
    void initTestCase()
    {
        // Has to come before loaded(): it proves that the test program doesn't bring in the engine
        // by itself, so the check at the end shows that the plugin did. A skip or failure in this
        // slot keeps the other tests from running.
        QVERIFY(!browserEngineMapped());
        if (!QFile::exists(PluginPath))
            QSKIP("the web-view plugin is not built here");
        try {
            builtPlugin().loaded();
        } catch (const Failure &failure) {
            QFAIL(qPrintable(failure.message()));
        }
        QVERIFY(browserEngineMapped());
    }

    void showsALocalPageAndItsTitle()
    {
        writeFile(folder.filePath(QStringLiteral("страница.html")),
                  "<html><head><title>Проба</title></head><body><p>Текст</p></body></html>");
        // Declared before the view, so that the view is destroyed first and the window it was
        // created with is still there at that moment.
        QWidget window;
        window.resize(400, 300);
        std::unique_ptr<WebView> view = builtPlugin().create(&window);
        view->widget()->resize(400, 300);
        window.show();
        const QUrl url = QUrl::fromLocalFile(folder.filePath(QStringLiteral("страница.html")));
        view->navigate(url);
        // Loading is asynchronous, so the title is awaited; the address is compared only once the
        // page has shown itself by its title.
        QTRY_COMPARE_WITH_TIMEOUT(view->title(), QStringLiteral("Проба"), EngineWait);
        QCOMPARE(view->url(), url);

        // A document elsewhere, its links resolved against this page's folder.
        QTemporaryDir pageFolder;
        // The document lies in a different folder from the base passed below, so its address and
        // its base can't be mistaken for each other.
        writeFile(pageFolder.filePath(QStringLiteral("document.html")), "<title>Документ</title><img src=\"pic.png\">");
        view->showDocument(QUrl::fromLocalFile(pageFolder.filePath(QStringLiteral("document.html"))),
                           QUrl::fromLocalFile(folder.path() + u'/'), DocumentShowing::Replaced);
        QTRY_COMPARE_WITH_TIMEOUT(view->title(), QStringLiteral("Документ"), EngineWait);

        // Pages drawn in software never load the graphics driver.
        if (builtPlugin().drawing() == ViewDrawing::Software)
            QVERIFY(!graphicsDriverMapped());
    }

    // Above 2 MB, in a page that declares another charset, with a picture
    // beside the document and a link within the page.
    void showsABigDocumentWithItsPictureAndInPageLinks()
    {
        QImage picture(4, 4, QImage::Format_RGB32);
        picture.fill(Qt::red);
        QVERIFY(picture.save(folder.filePath(QStringLiteral("рисунок.png"))));
        const QUrl base = QUrl::fromLocalFile(folder.path() + u'/');
        // The script adds each event to the title instead of replacing it, so the picture and the
        // link can both be seen whichever comes first. The click on load changes the fragment,
        // which is percent-encoded in location.hash and so decoded before it is told. The words
        // are Cyrillic: text read in the wrong charset wouldn't match the checks below.
        const QString html =
            QStringLiteral("<html><head><meta charset=\"windows-1251\"><script>"
                           "let seen = [];"
                           "function tell(what) { seen.push(what); document.title = seen.join(' '); }"
                           "addEventListener('hashchange', () => tell(decodeURIComponent(location.hash)));"
                           "addEventListener('load', () => document.getElementById('to-end').click());"
                           "</script></head><body>"
                           "<img src=\"рисунок.png\" onload=\"tell('картинка')\" onerror=\"tell('нет картинки')\">"
                           "<a id=\"to-end\" href=\"#конец\">вниз</a>") +
            QStringLiteral("<p>Строка текста, чтобы страница была длинной.</p>\n").repeated(60000) +
            QStringLiteral("<p id=\"конец\">конец</p></body></html>");
        // Measured in UTF-8 bytes, where a Cyrillic letter takes two. The repeated line is 51
        // characters but 87 bytes, so 60000 of them give 5,220,000 bytes, well over the 3,145,728
        // asked for.
        QVERIFY(html.toUtf8().size() > 3 * 1024 * 1024);
        FollowedPageFile file;
        QVERIFY(file.write(html).succeeded());
        const QUrl page = file.address();

        QWidget window;
        window.resize(400, 300);
        std::unique_ptr<WebView> view = builtPlugin().create(&window);
        view->widget()->resize(400, 300);
        window.show();
        view->showDocument(page, base, DocumentShowing::Replaced);
        // The failure text ends in another letter ("картинки"), so it can't satisfy this wait.
        QTRY_VERIFY_WITH_TIMEOUT(view->title().contains(QStringLiteral("картинка")), EngineWait);
        QTRY_VERIFY_WITH_TIMEOUT(view->title().contains(QStringLiteral("#конец")), EngineWait);
        // The click has added a fragment, so it is dropped first. The rest must still be the
        // document's address: a link resolved against the base would have led to the folder
        // instead.
        QCOMPARE(view->url().adjusted(QUrl::RemoveFragment), page);
        QVERIFY(!view->title().contains(QStringLiteral("нет картинки")));
    }

    // A page reads the files of its folder and nothing else: every way out
    // (up, a link, a file address, a frame, a picture) fails, while its own
    // picture and data still load. The same for a followed document.
    void aPageReadsItsOwnFolderAndNothingElse_data()
    {
        // Each row runs the test once with a new folder tree: first through navigate(), then
        // through showDocument() with the site folder as the base.
        QTest::addColumn<bool>("followed");
        QTest::newRow("page opened") << false;
        QTest::newRow("document followed") << true;
    }
    void aPageReadsItsOwnFolderAndNothingElse()
    {
        QFETCH(bool, followed);
        QTemporaryDir root;
        QVERIFY(QDir(root.path()).mkpath(QStringLiteral("сайт")));
        const QString site = root.filePath(QStringLiteral("сайт"));
        writeFile(root.filePath(QStringLiteral("secret.txt")), "SECRET");
        // The width of 7 is what the script reports for a loaded picture. The copy outside the
        // site would give the same 7, so a leak can't look like the expected "error".
        QImage picture(7, 3, QImage::Format_RGB32);
        picture.fill(Qt::blue);
        QVERIFY(picture.save(site + QStringLiteral("/рисунок.png")));
        QVERIFY(picture.save(root.filePath(QStringLiteral("outside.png"))));
        writeFile(site + QStringLiteral("/data.txt"), "own data");
        // The link's own path lies inside the site while its target lies outside, so a check of
        // the path text alone would let it through.
        QVERIFY(QFile::link(root.filePath(QStringLiteral("secret.txt")), site + QStringLiteral("/link.txt")));
        const QString secret = QUrl::fromLocalFile(root.filePath(QStringLiteral("secret.txt"))).toString();
        const QString outsidePicture = QUrl::fromLocalFile(root.filePath(QStringLiteral("outside.png"))).toString();
        // Every probe ends with a text and none rejects, so Promise.all is sure to reach the
        // title. A frame may never report its load, so a timer looks at it after 1.5 seconds; the
        // first answer counts and later ones are ignored. A frame whose document can't be reached,
        // or is empty, gives "error". Both addresses are put in by one arg() call, so percent
        // signs in the first aren't taken for place markers.
        const QString html = QStringLiteral(R"(<html><head><title>проба</title><script>
            function image(src) {
              return new Promise(done => { const i = new Image(); i.onload = () => done(String(i.naturalWidth));
                                           i.onerror = () => done('error'); i.src = src; });
            }
            function request(src) {
              return new Promise(done => { try { const r = new XMLHttpRequest(); r.open('GET', src);
                r.onload = () => done(r.status == 200 ? r.responseText : 'error'); r.onerror = () => done('error');
                r.send(); } catch (e) { done('error'); } });
            }
            function frame(src) {
              return new Promise(done => { const f = document.createElement('iframe');
                const look = () => { try { done(f.contentDocument ? f.contentDocument.body.innerText || 'error' : 'error'); }
                                     catch (e) { done('error'); } };
                f.onload = look; setTimeout(look, 1500); f.src = src; document.body.appendChild(f); });
            }
            addEventListener('load', () => Promise.all([
              image('рисунок.png'), request('data.txt'),
              request('../secret.txt'), request('link.txt'), request('%1'),
              fetch('%1').then(r => r.text()).catch(() => 'error'),
              frame('%1'), frame('../secret.txt'), image('%2'), image('../outside.png'),
            ]).then(found => { document.title = found.join('|'); }));
            </script></head><body>страница</body></html>)")
                                 .arg(secret, outsidePicture);
        QWidget window;
        window.resize(400, 300);
        std::unique_ptr<WebView> view = builtPlugin().create(&window);
        view->widget()->resize(400, 300);
        window.show();
        FollowedPageFile file;
        if (followed) {
            QVERIFY(file.write(html).succeeded());
            view->showDocument(file.address(), QUrl::fromLocalFile(site + u'/'), DocumentShowing::Replaced);
        } else {
            writeFile(site + QStringLiteral("/страница.html"), html.toUtf8());
            view->navigate(QUrl::fromLocalFile(site + QStringLiteral("/страница.html")));
            // Compared straight after navigate(), with no wait between: the address has to be
            // known before the page loads, and with symbolic links in the path resolved.
            QCOMPARE(view->url(), QUrl::fromLocalFile(QFileInfo(site + QStringLiteral("/страница.html")).canonicalFilePath()));
        }
        // The title starts as "проба", without a bar, so a bar means that all ten probes have
        // finished.
        QTRY_VERIFY_WITH_TIMEOUT(view->title().contains(u'|'), EngineWait);
        // Promise.all keeps the order of the calls, not of the answers: the page's own picture and
        // data come first, then the eight refused ways out.
        QCOMPARE(view->title().split(u'|'),
                 QStringList({"7", "own data", "error", "error", "error", "error", "error", "error", "error", "error"}));
    }

    // A script that never ends keeps its renderer busy for good: the next
    // page or document opened comes in a fresh one.
    void aPageThatNeverEndsGivesWayToTheNext()
    {
        // The delay of 100 ms lets the new title reach the view before the loop blocks the page;
        // without it there would be no sign that the script had run.
        writeFile(folder.filePath(QStringLiteral("без конца.html")),
                  "<title>x</title><script>document.title = 'бежит'; setTimeout(() => { while (true) {} }, 100);</script>");
        writeFile(folder.filePath(QStringLiteral("следующая.html")), "<title>следующая</title>");
        QWidget window;
        window.resize(400, 300);
        std::unique_ptr<WebView> view = builtPlugin().create(&window);
        view->widget()->resize(400, 300);
        window.show();
        // Leaves the view with a page proven to be stuck: its title arrived, the loop had time to
        // start, and askAlive() got no answer within a second.
        const auto hang = [&] {
            view->navigate(QUrl::fromLocalFile(folder.filePath(QStringLiteral("без конца.html"))));
            QTRY_COMPARE_WITH_TIMEOUT(view->title(), QStringLiteral("бежит"), EngineWait);
            QTest::qWait(500); // the script's endless loop has begun
            bool answered = false;
            view->askAlive([&] { answered = true; });
            QTest::qWait(1000);
            QVERIFY(!answered);
        };
        QElapsedTimer took;
        hang();
        // A failed check inside the lambda returns only from the lambda, so the test has to stop
        // itself here.
        if (QTest::currentTestFailed())
            return;
        took.start();
        view->navigate(QUrl::fromLocalFile(folder.filePath(QStringLiteral("следующая.html"))));
        QTRY_COMPARE_WITH_TIMEOUT(view->title(), QStringLiteral("следующая"), EngineWait);
        // The time is only logged; the test sets no limit on it beyond EngineWait.
        qInfo("the next page showed %lld ms after a hanging one", took.elapsed());

        hang();
        if (QTest::currentTestFailed())
            return;
        FollowedPageFile file;
        took.start();
        QVERIFY(file.write(QStringLiteral("<title>документ</title>")).succeeded());
        view->showDocument(file.address(), QUrl::fromLocalFile(folder.path() + u'/'), DocumentShowing::Replaced);
        QTRY_COMPARE_WITH_TIMEOUT(view->title(), QStringLiteral("документ"), EngineWait);
        qInfo("the next document showed %lld ms after a hanging page", took.elapsed());
        bool answered = false;
        // The counterpart of the silence in hang(): with the new document in place the same
        // question does get its answer.
        view->askAlive([&] { answered = true; });
        QTRY_VERIFY_WITH_TIMEOUT(answered, EngineWait);
    }

    // The window finds out a page that stopped answering, ends it and offers
    // the reload, which shows the page as it is now.
    void previewWindowEndsAPageThatStopsAnswering()
    {
        ScriptedSeams scripted;
        // Copies the seams in force and changes only the view factory, so the others stay as they
        // were. This is done before the form is created.
        Seams withPlugin = seams();
        withPlugin.webViews = &builtPlugin();
        installSeams(withPlugin);
        const QString endless = folder.filePath(QStringLiteral("висит.html"));
        writeFile(endless, "<title>висит</title><script>setTimeout(() => { while (true) {} }, 100);</script>");
        TForm2 form;
        form.show();
        // The view isn't there as soon as the form is shown, so it is awaited before anything uses
        // it.
        QTRY_VERIFY_WITH_TIMEOUT(form.webView(), EngineWait);
        scripted.files.answers = {endless};
        QElapsedTimer took;
        took.start();
        form.N1->trigger();
        // The notice may not exist yet, so the pointer is tested before its visibility.
        QTRY_VERIFY_WITH_TIMEOUT(form.crashNotice() && form.crashNotice()->isVisible(), EngineWait);
        qInfo("a page that stopped answering was ended %lld ms after it was opened", took.elapsed());
        QVERIFY(form.crashNotice()->message()->text().contains(QStringLiteral("перестала отвечать")));
        QVERIFY(!form.webView()->widget()->isVisible());

        // The file is rewritten before the reload, at the same path. The new title can therefore
        // come only from reading the file again, and the endless script doesn't return.
        writeFile(endless, "<title>исправлена</title>");
        form.crashNotice()->reloadButton()->click();
        QTRY_COMPARE_WITH_TIMEOUT(form.webView()->title(), QStringLiteral("исправлена"), EngineWait);
        QVERIFY(form.crashNotice()->isHidden());
    }

    // In a real window (the test runs under X as well): maximised at its first
    // showing with its native window kept, and a page whose process is killed
    // comes back with the reload.
    void previewWindowKeepsItsStateAndOutlivesItsPageProcess()
    {
        ScriptedSeams scripted;
        Seams withPlugin = seams();
        withPlugin.webViews = &builtPlugin();
        installSeams(withPlugin);
        // performance.timeOrigin is the moment a page load began, so each load has a title of its
        // own and a reload can be told from the page shown before.
        writeFile(folder.filePath(QStringLiteral("часы.html")),
                  "<html><head><script>document.title = 'загружена ' + performance.timeOrigin;</script>"
                  "</head><body>часы</body></html>");

        TForm2 form;
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        // Taken before the view appears. Putting a web view into a shown window can make Qt create
        // the native window anew, which would change this number and be caught by the comparisons
        // below.
        const WId nativeWindow = form.winId();
        QTRY_VERIFY_WITH_TIMEOUT(form.webView(), EngineWait);
        scripted.files.answers = {folder.filePath(QStringLiteral("часы.html"))};
        form.N1->trigger();
        QTRY_VERIFY_WITH_TIMEOUT(form.webView()->title().startsWith(QStringLiteral("загружена")), EngineWait);
        QCOMPARE(form.winId(), nativeWindow);
        QVERIFY(form.isMaximized());
        // The line above asks the widget, this one the native window's object; the two could
        // disagree if the state were set on only one of them.
        QVERIFY(form.windowHandle()->windowStates().testFlag(Qt::WindowMaximized));
        QVERIFY(form.webView()->widget()->isVisible());

        const QString firstLoad = form.webView()->title();
        const QList<pid_t> renderers = ourRenderers();
        // With an empty list the loop would kill nothing and the wait for the notice would run to
        // its full time.
        QVERIFY(!renderers.isEmpty());
        // Which process draws this page isn't known here, so all of the program's renderers are
        // killed.
        for (pid_t renderer : renderers)
            ::kill(renderer, SIGKILL);
        QTRY_VERIFY_WITH_TIMEOUT(form.crashNotice() && form.crashNotice()->isVisible(), EngineWait);
        QVERIFY(!form.webView()->widget()->isVisible());
        // SIGKILL is signal 9, and that number has to reach the message.
        QVERIFY(form.crashNotice()->message()->text().contains(QStringLiteral("(код 9)")));
        // The loss of the page is told by the notice alone, with no message box shown.
        QVERIFY(scripted.boxes.shown.isEmpty());

        form.crashNotice()->reloadButton()->click();
        // Not awaited: the view has to be back as soon as the button is clicked, before the page
        // has loaded.
        QVERIFY(form.webView()->widget()->isVisible());
        // The old title may still be reported for a while, and it starts with the same word, so
        // the wait also asks for a different one.
        QTRY_VERIFY_WITH_TIMEOUT(form.webView()->title().startsWith(QStringLiteral("загружена")) &&
                                     form.webView()->title() != firstLoad,
                                 EngineWait);
        QVERIFY(form.crashNotice()->isHidden());
        QCOMPARE(form.winId(), nativeWindow);
    }
};

int main(int argc, char *argv[])
{
    // Widgets need the application object, so it is made before the test and outlives it. The
    // result of qExec becomes the exit code, which is zero only when no test failed.
    QApplication app(argc, argv);
    WebViewPluginTest test;
    return QTest::qExec(&test, argc, argv);
}
#include "test_web_view_plugin.moc"
