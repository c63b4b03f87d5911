/*
 * Wraps Qt's tray icon and turns its activation reports into clicks and double clicks. Activations
 * go through report(), which asks the click reader for the gesture. After a single click an
 * application-wide event filter watches the next mouse press, and one that matches is fed back
 * into report() as a left click. Both paths take their times from one elapsed timer, so the times
 * can be compared.
 */
#include "platform/tray.h"
#include "platform/real_seams.h"
#include "platform/tray_clicks.h"
#include <QApplication>
#include <QCursor>
#include <QElapsedTimer>
#include <QMouseEvent>
#include <QSystemTrayIcon>

namespace {

class SystemTrayIcon : public TrayIcon {
public:
    explicit SystemTrayIcon(QObject *parent)
        : TrayIcon(parent), m_icon(this), m_clicks(QApplication::doubleClickInterval())
    {
        m_sinceStart.start();
        connect(&m_icon, &QSystemTrayIcon::activated, this,
                [this](QSystemTrayIcon::ActivationReason reason) { report(mouseEvent(reason)); });
    }
    ~SystemTrayIcon() override { qApp->removeEventFilter(this); }
    void setIcon(const QIcon &icon) override { m_icon.setIcon(icon); }
    void setToolTip(const QString &tip) override { m_icon.setToolTip(tip); }
    void show() override { m_icon.show(); }
    void hide() override { m_icon.hide(); }
    bool isVisible() const override { return m_icon.isVisible(); }

protected:
    // The menu opened by a click holds the pointer: the second press of a
    // double click on the icon reaches the menu, not the icon. A press at the
    // first click's place within the double-click time is that second press.
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() != QEvent::MouseButtonPress && event->type() != QEvent::MouseButtonDblClick)
            return false;
        // The filter serves one press, matching or not. It is removed before report() runs,
        // because report() may install it again.
        qApp->removeEventFilter(this);
        const auto *mouse = static_cast<QMouseEvent *>(event);
        // With an interval of 400 ms and a click at 1000, a press at 1400 still counts and one at
        // 1401 does not. The distance is the sum of both offsets: 3 across and 4 down make 7.
        const bool secondPress = mouse->button() == Qt::LeftButton
            && m_sinceStart.elapsed() - m_clickedAtMs <= QApplication::doubleClickInterval()
            && (mouse->globalPosition().toPoint() - m_clickedAt).manhattanLength() <= QApplication::startDragDistance();
        if (secondPress)
            report(TrayMouseEvent::LeftClick);
        // True swallows the press, so the menu under the pointer does not act on it as well.
        return secondPress;
    }

private:
    void report(TrayMouseEvent event)
    {
        const qint64 now = m_sinceStart.elapsed();
        switch (m_clicks.read(event, now)) {
        case TrayGesture::Click:
            // The activation signal carries no position, so the pointer's place at this moment
            // stands for the click's.
            m_clickedAt = QCursor::pos();
            m_clickedAtMs = now;
            // Installed before the signal goes out: a slot that runs a menu modally returns only
            // once the menu has closed, too late to catch the second press.
            qApp->installEventFilter(this);
            emit clicked(m_clickedAt);
            break;
        case TrayGesture::DoubleClick:
            qApp->removeEventFilter(this);
            emit doubleClicked();
            break;
        case TrayGesture::None:
            break;
        }
    }

    static TrayMouseEvent mouseEvent(QSystemTrayIcon::ActivationReason reason)
    {
        switch (reason) {
        case QSystemTrayIcon::Trigger: return TrayMouseEvent::LeftClick;
        case QSystemTrayIcon::Context: return TrayMouseEvent::RightClick;
        case QSystemTrayIcon::DoubleClick: return TrayMouseEvent::DoubleClick;
        default: return TrayMouseEvent::Other;
        }
    }

    QSystemTrayIcon m_icon;
    TrayClickReader m_clicks;
    QElapsedTimer m_sinceStart;
    QPoint m_clickedAt;
    qint64 m_clickedAtMs = 0;
};

} // namespace

bool RealTray::isAvailable() const
{
    return QSystemTrayIcon::isSystemTrayAvailable();
}

TrayIcon *RealTray::createIcon(QObject *parent)
{
    return new SystemTrayIcon(parent);
}
