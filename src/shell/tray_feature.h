#pragma once
#include <QObject>
#include <QPoint>

class QAction;
class QMenu;
class QTimer;
class QWidget;
class TrayIcon;

// Hides the main window into the desktop's notification area and brings it
// back. Minimising the window, or its first activation after a start that
// asked for it, takes the program off the screen and the taskbar and shows
// the icon; a click on the icon opens the tray menu, a double click restores
// the window. Where the desktop has no notification area the window is only
// minimised, so the program always stays reachable.
class TrayFeature : public QObject {
    Q_OBJECT
public:
    explicit TrayFeature(QWidget *window);
    ~TrayFeature() override;

    // The next activation of the window (one only) hides the program.
    void hideAtFirstActivation() { m_hideAtActivation = true; }
    bool isHiddenInTray() const { return m_hidden; }
    // Runs while the program is hidden; each of its ticks restores the window
    // if the notification area has gone.
    QTimer &trayWatch() { return *m_trayWatch; }
    void restoreIfTrayVanished(); // never leave the program without a way back

    QMenu *trayMenu = nullptr;
    QAction *TrayExitItem = nullptr;

public slots:
    void HideToTray();      // the window and its taskbar entry leave the screen
    void AddTrayIcon();
    void RemoveTrayIcon();
    void RestoreFromTray(); // the window comes back as it was, controls included
    void ShowTrayMenu(const QPoint &globalPosition);
    void TrayExitItemClick(); // asks the window to close: the close path runs

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void iconDoubleClicked();
    void leaveScreen(); // to the tray, or minimised where there is none

    QWidget *m_window;
    TrayIcon *m_icon;
    QTimer *m_trayWatch;
    bool m_hideAtActivation = false;
    bool m_hidden = false;
    bool m_leaving = false; // a hide is queued
};
