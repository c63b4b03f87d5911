#pragma once
#include <QObject>
#include <QPoint>

class QIcon;
class QMenu;

// One icon in the desktop's notification area.
class TrayIcon : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;
    virtual void setIcon(const QIcon &icon) = 0;
    virtual void setToolTip(const QString &tip) = 0;
    virtual void show() = 0;
    virtual void hide() = 0;
    virtual bool isVisible() const = 0;

signals:
    // A single click with the left or the right button, at the pointer.
    void clicked(const QPoint &globalPosition);
    void doubleClicked();
};

// The desktop's notification area.
class Tray {
public:
    virtual ~Tray() = default;
    virtual bool isAvailable() const = 0;
    virtual TrayIcon *createIcon(QObject *parent) = 0;
};
