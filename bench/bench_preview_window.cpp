// The preview window with the real browser view, under X (xvfb-run) from the
// build tree (the web-view plugin is linked beside this program).
//
//   bench_preview_window [runs]          first showing, following a small page:
//       time until the window is painted and until the page is painted, and
//       the memory the view adds; medians over fresh processes.
//   bench_preview_window --typing MB     keypress-to-paint in the editor while
//       the window follows a document of MB megabytes (and how long a render
//       of it takes to reach the screen).
//
// The view draws as the program's would on this machine: in software without
// a GPU. QT_QUICK_BACKEND=rhi in the environment measures it drawing through
// OpenGL instead, QT_QUICK_BACKEND=software the other way round.
#include "editor/memo.h"
#include "web/followed_document.h"
#include "web/preview_window.h"
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QKeyEvent>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTimer>
#include <algorithm>
#include <cstdio>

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

class BenchSetting : public FollowSetting {
public:
    bool isOn() const override { return true; }
    void setOn(bool) override {}
};

class FixedDocument : public FollowedDocument {
public:
    QString html;
    QString text() const override { return html; }
    QString savePath() const override { return {}; }
};

class EditorDocument : public FollowedDocument {
public:
    explicit EditorDocument(Memo &memo) : m_memo(memo)
    {
        connect(&memo.document(), &Document::changed, this, &FollowedDocument::changed);
    }
    QString text() const override
    {
        ++reads;
        return m_memo.documentText();
    }
    QString savePath() const override { return {}; }
    mutable int reads = 0; // one a render

private:
    Memo &m_memo;
};

// The pages are drawn on a red ground: a red pixel in the view means the page is on screen.
const QColor PageGround(0xcc, 0x00, 0x00);

bool pagePainted(TForm2 &form)
{
    // Grabbing paints the window: not before the view is there, so as not to hurry it.
    if (!form.webView())
        return false;
    const QPoint middle = form.WebBrowser1->mapTo(&form, form.WebBrowser1->rect().center());
    return form.grab(QRect(middle, QSize(1, 1))).toImage().pixelColor(0, 0) == PageGround;
}

// Counts the paints a widget receives and when the last ended.
class PaintWatch : public QObject {
public:
    explicit PaintWatch(QWidget *widget) { widget->installEventFilter(this); }
    int paints = 0;
    QElapsedTimer *clock = nullptr;
    qint64 firstPaintEnd = -1;
    qint64 lastPaintEnd = -1;
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Paint) {
            ++paints;
            pendingEnd = true;
            QMetaObject::invokeMethod(
                this, [this] {
                    if (!pendingEnd)
                        return;
                    pendingEnd = false;
                    lastPaintEnd = clock->elapsed();
                    if (firstPaintEnd < 0)
                        firstPaintEnd = lastPaintEnd;
                },
                Qt::QueuedConnection);
        }
        return false;
    }

private:
    bool pendingEnd = false;
};

int firstShowOnce()
{
    FixedDocument document;
    document.html = QStringLiteral("<html><head><title>bench</title></head><body style=\"background:%1\">"
                                   "<h1>Page</h1></body></html>").arg(PageGround.name());
    BenchSetting following;
    TForm2 form;
    form.setFollowedDocument(&document, &following);
    QApplication::processEvents();
    const long before = residentKilobytes();
    QElapsedTimer clock;
    PaintWatch frame(&form);
    frame.clock = &clock;
    clock.start();
    form.show();
    while (!pagePainted(form) && clock.elapsed() < 30000) {
        QApplication::processEvents(QEventLoop::AllEvents, 5);
        if (form.fallback()) {
            std::fprintf(stderr, "no web view: is libtagloom_webview.so beside this program?\n");
            return 1;
        }
    }
    const qint64 page = clock.elapsed();
    // The memory once the view has settled.
    while (clock.elapsed() < page + 2000)
        QApplication::processEvents(QEventLoop::AllEvents, 50);
    std::printf("%lld %lld %ld\n", static_cast<long long>(frame.firstPaintEnd < 0 ? page : frame.firstPaintEnd),
                static_cast<long long>(page), residentKilobytes() - before);
    return page < 30000 ? 0 : 1;
}

qint64 median(QList<qint64> values)
{
    std::sort(values.begin(), values.end());
    return values.isEmpty() ? -1 : values[values.size() / 2];
}

int firstShow(int runs)
{
    QList<qint64> frames, pages, memory;
    for (int run = 0; run < runs; ++run) {
        QProcess once;
        once.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        once.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--once")});
        once.waitForFinished(60000);
        const QList<QByteArray> figures = once.readAllStandardOutput().trimmed().split(' ');
        if (once.exitCode() != 0 || figures.size() != 3) {
            std::fprintf(stderr, "run %d failed\n", run + 1);
            return 1;
        }
        frames.append(figures[0].toLongLong());
        pages.append(figures[1].toLongLong());
        memory.append(figures[2].toLongLong());
        std::printf("run %d: window painted %lld ms, page painted %lld ms, +%lld kB\n", run + 1,
                    static_cast<long long>(frames.last()), static_cast<long long>(pages.last()),
                    static_cast<long long>(memory.last()));
    }
    std::printf("first showing, median of %d: window painted after %lld ms, page painted after %lld ms, "
                "view adds %lld kB resident (2 s after)\n",
                runs, static_cast<long long>(median(frames)), static_cast<long long>(median(pages)),
                static_cast<long long>(median(memory)));
    return 0;
}

QString pageOfMegabytes(double megabytes)
{
    QString html = QStringLiteral("<html><head><title>big</title></head><body style=\"background:%1\">\r\n")
                       .arg(PageGround.name());
    const QString row = QStringLiteral("<p>Строка <b>текста</b> страницы, <a href=\"next.html\">ссылка</a>.</p>\r\n");
    const qsizetype bytes = qsizetype(megabytes * 1024 * 1024);
    while (html.toUtf8().size() < bytes)
        html += row.repeated(1000);
    return html + QStringLiteral("<p id=\"end\">end</p></body></html>\r\n");
}

int typing(double megabytes)
{
    QWidget editorWindow;
    editorWindow.resize(700, 500);
    Memo memo(&editorWindow);
    memo.resize(700, 500);
    memo.document().replaceAll(pageOfMegabytes(megabytes));
    EditorDocument document(memo);
    BenchSetting following;
    TForm2 form;
    form.setFollowedDocument(&document, &following);

    QElapsedTimer clock;
    clock.start();
    form.show();
    while (!pagePainted(form) && clock.elapsed() < 60000) {
        QApplication::processEvents(QEventLoop::AllEvents, 5);
        if (form.fallback()) {
            std::fprintf(stderr, "no web view: is libtagloom_webview.so beside this program?\n");
            return 1;
        }
    }
    std::printf("%.1f MB page: first showing until painted %lld ms\n", megabytes,
                static_cast<long long>(clock.elapsed()));

    editorWindow.show();
    editorWindow.activateWindow();
    memo.setFocus();
    memo.setSelStart(memo.characterCount() / 2);
    QApplication::processEvents();

    const auto typeKeys = [&](const char *what) {
        // Keys typed in bursts with pauses, so that renders fall between and during them.
        PaintWatch editorPaints(memo.viewport());
        editorPaints.clock = &clock;
        QList<qint64> latencies;
        QRandomGenerator random(15);
        constexpr int Keys = 60;
        const int readsBefore = document.reads;
        for (int key = 0; key < Keys; ++key) {
            const int pause = key % 6 == 5 ? 300 + int(random.bounded(500)) : 60 + int(random.bounded(120));
            const qint64 due = clock.elapsed() + pause;
            while (clock.elapsed() < due)
                QApplication::processEvents(QEventLoop::AllEvents, 2);
            editorPaints.lastPaintEnd = -1;
            const QChar letter = QChar(u'a' + key % 26);
            QKeyEvent press(QEvent::KeyPress, Qt::Key_A + key % 26, Qt::NoModifier, QString(letter));
            QKeyEvent release(QEvent::KeyRelease, Qt::Key_A + key % 26, Qt::NoModifier, QString(letter));
            QApplication::sendEvent(&memo, &press);
            QApplication::sendEvent(&memo, &release);
            // From the moment the key was due: a render running then delays it, as it would a real key.
            while (editorPaints.lastPaintEnd < 0 && clock.elapsed() < due + 5000)
                QApplication::processEvents(QEventLoop::AllEvents, 1);
            latencies.append(editorPaints.lastPaintEnd - due);
        }
        std::sort(latencies.begin(), latencies.end());
        std::printf("keypress to paint in the editor %s, %d keys (%d renders): median %lld ms, 90th percentile "
                    "%lld ms, worst %lld ms\n",
                    what, Keys, document.reads - readsBefore, static_cast<long long>(latencies[Keys / 2]),
                    static_cast<long long>(latencies[Keys * 9 / 10]), static_cast<long long>(latencies.last()));
    };
    typeKeys("while following");
    form.N2->trigger();
    typeKeys("not following");
    return 0;
}

} // namespace

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    const QStringList arguments = QCoreApplication::arguments();
    // A document never saved resolves its links against the working folder: a fresh one for each run.
    QTemporaryDir folder;
    QDir::setCurrent(folder.path());
    if (arguments.value(1) == QLatin1String("--once"))
        return firstShowOnce();
    if (arguments.value(1) == QLatin1String("--typing"))
        return typing(arguments.value(2, QStringLiteral("1")).toDouble());
    return firstShow(arguments.value(1, QStringLiteral("5")).toInt());
}
