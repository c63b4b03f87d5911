/*
 * Keeps windows within the usable area of their screen and moves dialogs off a rectangle that
 * should stay visible. The rectangle arithmetic in fitInto and besides works on whole frames, so
 * the window functions add the frame margins to the client area first.
 */
#include "platform/screen_fit.h"
#include <QGuiApplication>
#include <QScreen>
#include <QWidget>
#include <algorithm>

namespace ScreenFit {

// Shrinks to the area's size, then shifts the edges inside. In an area 1920 wide starting at 0, a
// frame 400 wide at x 1800 ends at 2199, beyond 1919, and moves to x 1520.
QRect fitInto(const QRect &frame, const QRect &area)
{
    QRect fitted(frame.topLeft(), frame.size().boundedTo(area.size()));
    if (fitted.right() > area.right())
        fitted.moveRight(area.right());
    if (fitted.bottom() > area.bottom())
        fitted.moveBottom(area.bottom());
    if (fitted.left() < area.left())
        fitted.moveLeft(area.left());
    if (fitted.top() < area.top())
        fitted.moveTop(area.top());
    return fitted;
}

QRect besides(const QRect &frame, const QRect &avoid, const QRect &area)
{
    const QRect fitted = fitInto(frame, area);
    if (!fitted.intersects(avoid))
        return fitted;
    constexpr int gap = 8;
    QRect below = fitted, above = fitted, right = fitted, left = fitted;
    // bottom() is the last row inside the rectangle, hence the extra 1: if avoid ends at row 199,
    // below starts at 208, leaving 8 free rows.
    below.moveTop(avoid.bottom() + 1 + gap);
    above.moveBottom(avoid.top() - 1 - gap);
    right.moveLeft(avoid.right() + 1 + gap);
    left.moveRight(avoid.left() - 1 - gap);
    // The order is the preference. When no side has room, the fitted frame is returned although it
    // overlaps avoid.
    for (const QRect &candidate : {below, above, right, left})
        if (area.contains(candidate))
            return candidate;
    return fitted;
}

namespace {
QScreen *screenOf(const QWidget &window, const QRect &frame)
{
    // No screen holds the centre of a frame lying off them all, so the window's own screen, then
    // the primary, stands in.
    if (QScreen *screen = QGuiApplication::screenAt(frame.center()))
        return screen;
    return window.screen() ? window.screen() : QGuiApplication::primaryScreen();
}

// The frame around the client area: the real one once the window manager has
// framed the window, else a usual title bar and border.
QMargins frameMargins(const QWidget &window)
{
    const QRect frame = window.frameGeometry(), client = window.geometry();
    // Offscreen windows have no frame, so equal rectangles there truly mean zero margins.
    if (frame != client || QGuiApplication::platformName() == QLatin1String("offscreen"))
        return QMargins(client.left() - frame.left(), client.top() - frame.top(), frame.right() - client.right(),
                        frame.bottom() - client.bottom());
    return QMargins(4, 28, 4, 4);
}
} // namespace

void keepOnScreen(QWidget &window)
{
    // The window state sets the geometry in these cases, so it is left alone.
    if (window.windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen | Qt::WindowMinimized))
        return;
    const QMargins margins = frameMargins(window);
    const QRect frame = window.geometry().marginsAdded(margins);
    QScreen *screen = screenOf(window, frame);
    if (!screen)
        return;
    const QRect fitted = fitInto(frame, screen->availableGeometry());
    // setGeometry takes the client area, so the margins added above come off again.
    if (fitted != frame)
        window.setGeometry(fitted.marginsRemoved(margins));
}

void moveAside(QWidget &dialog, const QRect &avoid)
{
    const QMargins margins = frameMargins(dialog);
    const QRect frame = dialog.geometry().marginsAdded(margins);
    QScreen *screen = screenOf(dialog, frame);
    if (!screen)
        return;
    const QRect placed = besides(frame, avoid, screen->availableGeometry());
    // Moves by the difference, which keeps the dialog's size and holds even when the margins are
    // only assumed.
    if (placed != frame)
        dialog.move(dialog.pos() + (placed.topLeft() - frame.topLeft()));
}

} // namespace ScreenFit
