/*
 * Pairs left clicks by their times, remembering only the last one not yet paired; a right click or
 * a reported double click clears that memory.
 */
#include "platform/tray_clicks.h"

TrayGesture TrayClickReader::read(TrayMouseEvent event, qint64 atMs)
{
    switch (event) {
    case TrayMouseEvent::LeftClick:
        if (m_lastLeftClick && atMs - *m_lastLeftClick <= m_doubleClickMs) {
            // Forgotten once paired, so three quick clicks read as Click, DoubleClick, Click.
            m_lastLeftClick.reset();
            return TrayGesture::DoubleClick;
        }
        m_lastLeftClick = atMs;
        return TrayGesture::Click;
    case TrayMouseEvent::RightClick:
        m_lastLeftClick.reset();
        return TrayGesture::Click;
    case TrayMouseEvent::DoubleClick:
        m_lastLeftClick.reset();
        return TrayGesture::DoubleClick;
    case TrayMouseEvent::Other:
        break;
    }
    return TrayGesture::None;
}
