#pragma once
#include <QList>
#include <QObject>
#include <QPointer>

class QWidget;

// Keeps the program's own windows and dialogs inside the available area of
// their screen. A window is the program's when it is one of the windows handed
// over or a dialog owned by one of them, and the window manager manages it:
// windows that bypass the window manager (Qt's notification-area icon), popups
// and tooltips are never touched. The fit waits until the show is over, so a
// dialog has been centred over its owner first, and it only moves a window
// that sticks out of the screen.
class WindowsOnScreen : public QObject {
    Q_OBJECT
public:
    explicit WindowsOnScreen(const QList<QWidget *> &programWindows);
    ~WindowsOnScreen() override;

    // Whether a window shown now is fitted: a managed window of the program.
    bool isFitted(const QWidget &window) const;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    bool isProgramWindowOrOwned(const QWidget &window) const;

    QList<QPointer<QWidget>> m_programWindows;
};
