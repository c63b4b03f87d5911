/*
 * Filters the events of the whole application and, when one of the program's windows is shown,
 * queues a fit to the screen. eventFilter() picks out the shows, isFitted() judges the kind of
 * window and its owner, and a zero timer runs the fit from the event loop. The constructor and
 * destructor both use qApp, so the application object must exist before this one and outlive it.
 */
#include "app/windows_on_screen.h"
#include "platform/screen_fit.h"
#include <QApplication>
#include <QEvent>
#include <QTimer>
#include <QWidget>
#include <algorithm>

WindowsOnScreen::WindowsOnScreen(const QList<QWidget *> &programWindows)
{
    for (QWidget *window : programWindows)
        if (window)
            m_programWindows.append(window);
    qApp->installEventFilter(this);
}

WindowsOnScreen::~WindowsOnScreen()
{
    qApp->removeEventFilter(this);
}

bool WindowsOnScreen::isFitted(const QWidget &window) const
{
    if (!window.isWindow() || window.testAttribute(Qt::WA_DontShowOnScreen))
        return false;
    if (window.windowFlags() & Qt::BypassWindowManagerHint)
        return false;
    const Qt::WindowType type = window.windowType();
    // These are compared as whole values because Popup and ToolTip contain the Window bit and
    // would pass a bit test.
    if (type != Qt::Window && type != Qt::Dialog && type != Qt::Sheet && type != Qt::Tool)
        return false;
    return isProgramWindowOrOwned(window);
}

bool WindowsOnScreen::isProgramWindowOrOwned(const QWidget &window) const
{
    // Starts at the window itself and climbs through its parents, so a dialog opened from another
    // dialog counts too. owner is not null inside the loop, so a QPointer cleared by a destroyed
    // window matches nothing.
    for (const QWidget *owner = &window; owner; owner = owner->parentWidget())
        if (std::any_of(m_programWindows.begin(), m_programWindows.end(),
                        [owner](const QPointer<QWidget> &known) { return known == owner; }))
            return true;
    return false;
}

// The event of the show reaches this filter before the window's own handler,
// which is where a dialog centres itself over its owner: the fit comes after.
bool WindowsOnScreen::eventFilter(QObject *watched, QEvent *event)
{
    // Spontaneous shows come from the window system, as when a minimised window is restored, and
    // start no fit.
    if (event->type() == QEvent::Show && !event->spontaneous() && watched->isWidgetType()) {
        auto *window = static_cast<QWidget *>(watched);
        if (isFitted(*window))
            QTimer::singleShot(0, window, [window] {
                if (window->isVisible())
                    ScreenFit::keepOnScreen(*window);
            });
    }
    return QObject::eventFilter(watched, event);
}
