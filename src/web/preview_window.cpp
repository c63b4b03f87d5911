#include "web/preview_window.h"
#include "base/clock.h"
#include "base/date_time_texts.h"
#include "base/failure.h"
#include "platform/launcher.h"
#include "platform/message_boxes.h"
#include "platform/seams.h"
#include "platform/web_view.h"
#include "web/answer_watch.h"
#include "web/document_follower.h"
#include "web/followed_document.h"
#include "web/view_crash_notice.h"
#include "web/view_fallback.h"
#include <QAction>
#include <QEvent>
#include <QFileInfo>
#include <QLabel>
#include <QMenuBar>
#include <QTimer>
#include <QVBoxLayout>
#include <utility>

namespace {
// Both extensions of a web page in one choice first: "*.htm" alone hides the ".html" pages.
const QString pageFilter =
    QStringLiteral("Веб-страницы|*.htm *.html|*.HTM|*.htm|*.HTML|*.html|*.SHTML|*.shtml");
const QString followCaption = QStringLiteral("Следить за документом");
}

TForm2::TForm2(QWidget *parent)
    : QWidget(parent, Qt::Window), OpenDialog1(FileDialog::Open, pageFilter, QStringLiteral("*.htm"))
{
    setObjectName(QStringLiteral("TForm2"));
    setWindowTitle(QStringLiteral("Просмотр"));
    setAttribute(Qt::WA_QuitOnClose, false);
    setGeometry(175, 120, 696, 480);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    MainMenu1 = new QMenuBar(this);
    MainMenu1->setObjectName(QStringLiteral("MainMenu1"));
    N1 = MainMenu1->addAction(QStringLiteral("Открыть веб-страницу"));
    N1->setObjectName(QStringLiteral("N1"));
    connectGuarded(N1, &QAction::triggered, this, &TForm2::N1Click);
    N2 = MainMenu1->addAction(followCaption);
    N2->setObjectName(QStringLiteral("N2"));
    N2->setCheckable(true);
    N2->setEnabled(false);
    connectGuarded(N2, &QAction::triggered, this, &TForm2::N2Click);
    layout->setMenuBar(MainMenu1);

    WebBrowser1 = new QWidget(this);
    WebBrowser1->setObjectName(QStringLiteral("WebBrowser1"));
    m_browserLayout = new QVBoxLayout(WebBrowser1);
    m_browserLayout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(WebBrowser1, 1);

    // The panels are placed by hand: their widths are fixed once and must
    // not widen the window beyond its stored width.
    StatusBar1 = new QFrame(this);
    StatusBar1->setObjectName(QStringLiteral("StatusBar1"));
    StatusBar1->setFixedHeight(fontMetrics().height() + 8);
    for (int i = 0; i < 2; ++i) {
        m_panels[i] = new QLabel(StatusBar1);
        m_panels[i]->setObjectName(QStringLiteral("StatusBar1Panel%1").arg(i));
        m_panels[i]->setTextFormat(Qt::PlainText);
        m_panels[i]->setAlignment(Qt::AlignCenter);
        m_panels[i]->setFrameShape(QFrame::Panel);
        m_panels[i]->setFrameShadow(QFrame::Sunken);
    }
    layout->addWidget(StatusBar1);

    m_follower = new DocumentFollower(this);
    connect(m_follower, &DocumentFollower::render, this, &TForm2::render);
    m_answers = new AnswerWatch(this);
    connect(m_answers, &AnswerWatch::hung, this, &TForm2::pageStoppedAnswering);

    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    Timer1->setInterval(1000);
    connectGuarded(Timer1, &QTimer::timeout, this, &TForm2::Timer1Timer);
    Timer1->start();

    FormCreate();
}

TForm2::~TForm2() = default;

void TForm2::FormCreate()
{
    const int fifth = width() / 5;
    const int height = StatusBar1->height();
    m_panels[0]->setGeometry(0, 0, fifth * 3, height);
    m_panels[1]->setGeometry(fifth * 3, 0, fifth * 2, height);
}

QLabel *TForm2::panel(int index) const
{
    return m_panels[index];
}

void TForm2::setFollowedDocument(FollowedDocument *document, FollowSetting *setting)
{
    m_follower->setDocument(document);
    m_followSetting = nullptr;
    N2->setEnabled(document != nullptr);
    bool on = false;
    if (document && setting)
        runGuarded([&] { on = setting->isOn(); });
    follow(on);
    m_followSetting = setting;
}

bool TForm2::isFollowing() const
{
    return m_follower->isOn();
}

void TForm2::setVisible(bool visible)
{
    if (visible && !m_shownBefore) {
        m_shownBefore = true;
        prepareForView();
        // Maximised when first shown: the stored bounds are what it restores to.
        setWindowState((windowState() & ~(Qt::WindowMinimized | Qt::WindowFullScreen)) | Qt::WindowMaximized);
    }
    QWidget::setVisible(visible);
    if (visible)
        watchAnswersAfresh();
    else
        m_answers->stop();
}

// Before the native window exists: the plugin readies the window for the view
// to come, or the fallback stands in its place at once.
void TForm2::prepareForView()
{
    try {
        seams().webViews->prepareWindow(this);
    } catch (const std::exception &error) {
        showFallback(error);
        return;
    }
    auto *starting = new QLabel(QStringLiteral("Встроенный браузер запускается…"), WebBrowser1);
    starting->setObjectName(QStringLiteral("ViewStarting"));
    starting->setAlignment(Qt::AlignCenter);
    m_viewStarting = starting;
    m_browserLayout->addWidget(m_viewStarting);
}

// The view is made once the window has been painted, so that the window is
// on the screen while the engine starts.
bool TForm2::event(QEvent *event)
{
    if (event->type() == QEvent::Paint && m_viewStarting && !m_viewQueued) {
        m_viewQueued = true;
        QMetaObject::invokeMethod(this, &TForm2::makeView, Qt::QueuedConnection);
    }
    return QWidget::event(event);
}

void TForm2::makeView()
{
    delete m_viewStarting;
    m_viewStarting = nullptr;
    try {
        m_view = seams().webViews->create(WebBrowser1);
    } catch (const std::exception &error) {
        showFallback(error);
        return;
    }
    m_browserLayout->addWidget(m_view->widget());
    m_view->onRendererEnded([this](RendererEnd how, int exitCode) { rendererEnded(how, exitCode); });
    m_answers->setQuestion([this](std::function<void()> answered) {
        if (m_view)
            m_view->askAlive(std::move(answered));
    });
    m_answers->setLoading([this] { return m_view && m_view->isLoading(); });
    if (isFollowing())
        m_follower->renderAnew();
    else if (!m_pagePath.isEmpty())
        m_view->navigate(QUrl::fromLocalFile(m_pagePath));
    watchAnswersAfresh();
}

void TForm2::showFallback(const std::exception &error)
{
    const auto *failure = dynamic_cast<const Failure *>(&error);
    m_fallback = new ViewFallback(failure ? failure->message() : QString::fromLocal8Bit(error.what()), WebBrowser1);
    m_fallback->setPageKnown(!m_pagePath.isEmpty());
    connect(m_fallback, &ViewFallback::openInBrowser, this, &TForm2::openPageInDesktopBrowser);
    m_browserLayout->addWidget(m_fallback);
    m_fallback->show(); // a layout shows a widget added to a shown window only on a later turn
}

void TForm2::rendererEnded(RendererEnd how, int exitCode)
{
    if (!m_crashNotice) {
        m_crashNotice = new ViewCrashNotice(WebBrowser1);
        connect(m_crashNotice, &ViewCrashNotice::reloadRequested, this, &TForm2::reloadAfterRendererEnded);
        m_browserLayout->addWidget(m_crashNotice);
    }
    m_crashNotice->tell(how, exitCode);
    m_answers->stop();
    m_view->widget()->hide();
    m_crashNotice->show();
}

void TForm2::reloadAfterRendererEnded()
{
    showViewAgain();
    if (isFollowing())
        m_follower->renderNow();
    else
        m_view->reload();
}

// The page is coming back after its renderer ended: it is watched afresh.
void TForm2::showViewAgain()
{
    if (!m_crashNotice || m_crashNotice->isHidden())
        return;
    m_crashNotice->hide();
    m_view->widget()->show();
    watchAnswersAfresh();
}

void TForm2::watchAnswersAfresh()
{
    if (m_view && isVisible() && (!m_crashNotice || m_crashNotice->isHidden()))
        m_answers->start();
}

// Its renderer is ended, and the view tells it as any other end of it: the
// notice and its reload take the page's place.
void TForm2::pageStoppedAnswering()
{
    if (m_view)
        m_view->endUnresponsiveRenderer();
}

void TForm2::N1Click()
{
    if (!OpenDialog1.execute(this))
        return;
    const QString path = QFileInfo(OpenDialog1.fileName()).absoluteFilePath();
    if (isFollowing())
        follow(false);
    m_pagePath = path;
    if (m_view) {
        showViewAgain();
        m_view->navigate(QUrl::fromLocalFile(path));
        watchAnswersAfresh();
    }
    if (m_fallback)
        m_fallback->setPageKnown(true);
    m_panels[0]->setText(QStringLiteral("Открыт файл ") + path);
}

void TForm2::N2Click()
{
    follow(N2->isChecked());
}

// The menu bar draws no check box: the caption carries the mark.
void TForm2::follow(bool on)
{
    N2->setChecked(on);
    N2->setText(on ? QStringLiteral("✓ ") + followCaption : followCaption);
    if (on == m_follower->isOn())
        return;
    if (on)
        m_panels[0]->setText(QStringLiteral("Документ"));
    m_follower->setOn(on);
    if (m_followSetting)
        m_followSetting->setOn(on);
}

// A page file that cannot be written is reported once; the view keeps the
// last page shown until a later edit is written.
void TForm2::render(const QString &html, const QUrl &baseUrl, DocumentShowing showing)
{
    if (!m_view)
        return;
    if (const Outcome written = m_pageFile.write(html); written.failed()) {
        if (!std::exchange(m_renderFailureShown, true))
            showDefaultError(written.reason());
        return;
    }
    m_renderFailureShown = false;
    showViewAgain();
    // A page that has stopped answering would take the edit only once it
    // answers again, if ever: the edited text goes to a fresh page.
    if (m_answers->isSilent())
        showing = DocumentShowing::Replaced;
    m_view->showDocument(m_pageFile.address(), baseUrl, showing);
    // An edit leaves the watch counting: a page that hangs while the user
    // types is still found out.
    if (showing == DocumentShowing::Replaced || !m_answers->isWatching())
        watchAnswersAfresh();
}

void TForm2::openPageInDesktopBrowser()
{
    if (!m_pagePath.isEmpty())
        ShellOpen(this, m_pagePath, ShowMode::Normal);
}

void TForm2::Timer1Timer()
{
    m_panels[1]->setText(QStringLiteral("Дата и время: ") +
                         DateTimeTexts::dateAndTime(seams().clock->now()));
}
