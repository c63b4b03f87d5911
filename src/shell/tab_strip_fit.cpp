/*
 * Shrinks the tab font in half-point steps until the last tab ends before the limit or a further
 * step would go below the smallest size.
 */
#include "shell/tab_strip_fit.h"
#include <QTabBar>

void fitTabCaptionsLeftOf(QTabBar &tabs, int limit)
{
    tabs.setElideMode(Qt::ElideNone);
    tabs.setUsesScrollButtons(false);
    const auto lastRight = [&tabs] { return tabs.x() + tabs.tabRect(tabs.count() - 1).right(); };
    QFont font = tabs.font();
    // The smallest size still read comfortably on screen.
    constexpr qreal smallest = 6.0;
    // The count is tested first because lastRight() needs a last tab. At 6.0 the loop ends even if
    // the tabs still reach the limit.
    while (tabs.count() > 0 && lastRight() >= limit && font.pointSizeF() - 0.5 >= smallest) {
        font.setPointSizeF(font.pointSizeF() - 0.5);
        tabs.setFont(font);
    }
}
