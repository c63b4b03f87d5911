#include "platform/tray.h"
#include "platform/real_seams.h"
#include <QCursor>
#include <QSystemTrayIcon>

namespace {

class SystemTrayIcon : public TrayIcon {
public:
    explicit SystemTrayIcon(QObject *parent) : TrayIcon(parent), m_icon(this)
    {
        connect(&m_icon, &QSystemTrayIcon::activated, this, [this](QSystemTrayIcon::ActivationReason reason) {
            switch (reason) {
            case QSystemTrayIcon::Trigger:
            case QSystemTrayIcon::Context:
                emit clicked(QCursor::pos());
                break;
            case QSystemTrayIcon::DoubleClick:
                emit doubleClicked();
                break;
            default:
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
    QSystemTrayIcon m_icon;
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
