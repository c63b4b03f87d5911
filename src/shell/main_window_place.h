#pragma once
#include <QRect>

// Where the main window opens. Its stored bounds (719 x 590 at 212, 122) were
// drawn for an 8-point font 13 pixels high on a screen of 1024 x 768: the
// window keeps that share of a larger screen, grows with a larger font, and
// never comes out larger than the room the screen has for windows.
// (Where it sticks out of the screen, the program's windows-on-screen keeping moves it in.)
namespace MainWindowPlace {

constexpr QRect stored{212, 122, 719, 590};

// available: the screen's room for windows; fontHeight: the window font's line height in pixels.
QRect initial(const QRect &available, int fontHeight);

} // namespace MainWindowPlace
