#pragma once

class QTabBar;

// Sizes the tab strip's font so that every caption shows
// whole and the last tab ends left of x = limit (in the strip's parent).
void fitTabCaptionsLeftOf(QTabBar &tabs, int limit);
