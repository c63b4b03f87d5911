#include "platform/tray.h"
#include "platform/real_seams.h"
#include "platform/tray_clicks.h"
#include <QApplication>
#include <QCursor>
#include <QElapsedTimer>
#include <QSystemTrayIcon>

namespace {

class SystemTrayIcon : public TrayIcon {
public:
    explicit SystemTrayIcon(QObject *parent)
        : TrayIcon(parent), m_icon(this), m_clicks(QApplication::doubleClickInterval())
    {
        m_sinceStart.start();
        connect(&m_icon, &QSystemTrayIcon::activated, this, [this](QSystemTrayIcon::ActivationReason reason) {
            switch (m_clicks.read(mouseEvent(reason), m_sinceStart.elapsed())) {
            case TrayGesture::Click:
                emit clicked(QCursor::pos());
                break;
            case TrayGesture::DoubleClick:
                emit doubleClicked();
                break;
            case TrayGesture::None:
                break;
            }
        });
    }
    void setIcon(const QIcon &icon) override { m_icon.setIcon(icon); }
    void setToolTip(const QString &tip) override { m_icon.setToolTip(tip); }
    void show() override { m_icon.show(); }
    void hide() override { m_icon.hide(); }
    bool isVisible() const override { return m_icon.isVisible(); }

private:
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
