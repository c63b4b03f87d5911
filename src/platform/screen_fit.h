#pragma once
#include <QMargins>
#include <QRect>

class QWidget;

namespace ScreenFit {

// A window's frame moved, and shrunk only where it is larger than the area,
// so that it lies wholly inside the area.
QRect fitInto(const QRect &frame, const QRect &area);

// A dialog's frame moved next to a rectangle it must not cover (below it,
// else above, else to its right or left), inside the area. Where no side has
// room, the dialog stays where it is, fitted into the area.
QRect besides(const QRect &frame, const QRect &avoid, const QRect &area);

// Moves (and if need be shrinks) a top-level window into the available area
// of its screen. Before the window manager has framed it, a usual frame is assumed.
void keepOnScreen(QWidget &window);

// Moves a dialog off the given rectangle (global coordinates) of its screen.
void moveAside(QWidget &dialog, const QRect &avoid);

} // namespace ScreenFit
