/*
 * Moves a window between the screen and the notification area. The event filter notices a
 * minimise, or the awaited activation, and queues leaveScreen(), which hides the window and shows
 * the icon. A double click on the icon takes the icon away and restores the window. While the
 * window is hidden a timer checks the notification area and, if that has gone, brings the window
 * back minimised. m_hidden marks the hidden state and m_leaving a queued hide, and both keep a
 * minimise from being handled twice.
 */
#include "shell/tray_feature.h"
#include "platform/seams.h"
#include "platform/tray.h"
#include <QAction>
#include <QEvent>
#include <QMenu>
#include <QTimer>
#include <QWidget>

namespace {
const char *kTrayTip = "Tagloom 2.0";
const char *kExitCaption = "Выйти из Tagloom 2.0";
const char *kExitStatusTip = "HTML";
// How often a hidden program checks that the notification area is still there.
constexpr int kTrayWatchMs = 2000;

bool trayAvailable() { return seams().tray->isAvailable(); }
} // namespace

TrayFeature::TrayFeature(QWidget *window)
    : QObject(window), m_window(window), m_icon(seams().tray->createIcon(this)), m_trayWatch(new QTimer(this))
{
    setObjectName(QStringLiteral("TrayFeature"));
    m_icon->setIcon(window->windowIcon());
    m_icon->setToolTip(QString::fromUtf8(kTrayTip));
    connect(m_icon, &TrayIcon::clicked, this, &TrayFeature::ShowTrayMenu);
    connect(m_icon, &TrayIcon::doubleClicked, this, &TrayFeature::iconDoubleClicked);

    trayMenu = new QMenu(window);
    trayMenu->setObjectName(QStringLiteral("trayMenu"));
    TrayExitItem = trayMenu->addAction(QString::fromUtf8(kExitCaption));
    TrayExitItem->setObjectName(QStringLiteral("TrayExitItem"));
    TrayExitItem->setStatusTip(QString::fromUtf8(kExitStatusTip));
    connect(TrayExitItem, &QAction::triggered, this, &TrayFeature::TrayExitItemClick);

    m_trayWatch->setInterval(kTrayWatchMs);
    connect(m_trayWatch, &QTimer::timeout, this, &TrayFeature::restoreIfTrayVanished);
    window->installEventFilter(this);
}

// The icon leaves the notification area with the program.
TrayFeature::~TrayFeature()
{
    m_icon->hide();
}

// Hides the window without showing an icon; leaveScreen() calls AddTrayIcon() right after it.
// m_hidden is set first, so that a state change during the hiding queues no second hide.
void TrayFeature::HideToTray()
{
    m_hidden = true;
    m_window->hide();
    m_trayWatch->start();
}

void TrayFeature::AddTrayIcon()
{
    // The icon is taken again at each showing, since the window's icon may have changed after the
    // constructor ran.
    m_icon->setIcon(m_window->windowIcon());
    m_icon->show();
}

void TrayFeature::RemoveTrayIcon()
{
    m_icon->hide();
}

// Children keep their own visibility while the window is hidden, so a panel
// hidden before comes back hidden.
void TrayFeature::RestoreFromTray()
{
    m_hidden = false;
    m_trayWatch->stop();
    // Only the minimised flag is cleared: a window that was maximised before it was minimised
    // comes back maximised.
    m_window->setWindowState(m_window->windowState() & ~Qt::WindowMinimized);
    m_window->show();
    m_window->raise();
    m_window->activateWindow();
}

void TrayFeature::ShowTrayMenu(const QPoint &globalPosition)
{
    trayMenu->popup(globalPosition);
}

void TrayFeature::TrayExitItemClick()
{
    m_window->close();
}

// The first click of a double click has opened the menu: it goes away first.
void TrayFeature::iconDoubleClicked()
{
    trayMenu->hide();
    RemoveTrayIcon();
    RestoreFromTray();
}

void TrayFeature::leaveScreen()
{
    if (m_hidden)
        return;
    if (trayAvailable()) {
        HideToTray();
        AddTrayIcon();
    } else if (!m_window->isMinimized()) {
        // No icon could bring the window back here, so it stays on the taskbar. A window already
        // minimised needs nothing more.
        m_window->showMinimized();
    }
}

void TrayFeature::restoreIfTrayVanished()
{
    if (!m_hidden || trayAvailable())
        return;
    trayMenu->hide();
    RemoveTrayIcon();
    // m_hidden has to be cleared here because RestoreFromTray() is not used on this path. The
    // state change from showMinimized() queues no new hide as long as trayAvailable() stays false.
    m_hidden = false;
    m_trayWatch->stop();
    m_window->showMinimized();
}

// Hiding waits for the event that asked for it to be handled to its end.
bool TrayFeature::eventFilter(QObject *watched, QEvent *event)
{
    if (watched != m_window)
        return QObject::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::WindowStateChange:
        if (m_window->isMinimized() && !m_hidden && !m_leaving && trayAvailable()) {
            m_leaving = true;
            QTimer::singleShot(0, this, [this] {
                m_leaving = false;
                // The window may have been restored between the event and this call; then it stays
                // on screen.
                if (m_window->isMinimized())
                    leaveScreen();
            });
        }
        break;
    case QEvent::WindowActivate:
        if (m_hideAtActivation) {
            // Cleared at once, so later activations leave the window alone. The queued call has no
            // test for a minimised window, since this window has just been activated.
            m_hideAtActivation = false;
            m_leaving = true;
            QTimer::singleShot(0, this, [this] {
                m_leaving = false;
                leaveScreen();
            });
        }
        break;
    default:
        break;
    }
    // The base class returns false, so the window still gets each event that was looked at here.
    return QObject::eventFilter(watched, event);
}
