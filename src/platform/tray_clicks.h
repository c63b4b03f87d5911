#pragma once
#include <QtGlobal>
#include <optional>

// A mouse event on the tray icon, as the notification area reports it.
enum class TrayMouseEvent { LeftClick, RightClick, DoubleClick, Other };

// What the program makes of it.
enum class TrayGesture { None, Click, DoubleClick };

// Reads the icon's mouse events as clicks and double clicks. The first click
// of a double click opens a popup menu, which takes the pointer: the second
// press then reaches the icon as a plain left click, not as a double click.
// A left click soon enough after a left click therefore counts as one too.
class TrayClickReader {
public:
    explicit TrayClickReader(int doubleClickMs) : m_doubleClickMs(doubleClickMs) {}
    TrayGesture read(TrayMouseEvent event, qint64 atMs);

private:
    int m_doubleClickMs;
    std::optional<qint64> m_lastLeftClick;
};
