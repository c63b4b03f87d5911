/*
 * Scales the stored window bounds by one common factor, so the window keeps its proportions until
 * a side is cut to the room available.
 */
#include "shell/main_window_place.h"
#include <QtGlobal>
#include <algorithm>

namespace MainWindowPlace {
namespace {
constexpr double designedFontHeight = 13;
constexpr double designedScreenWidth = 1024;
constexpr double designedScreenHeight = 768;
} // namespace

QRect initial(const QRect &available, int fontHeight)
{
    if (available.isEmpty())
        return stored;
    const double screenScale = std::min(available.width() / designedScreenWidth,
                                        available.height() / designedScreenHeight);
    // The largest factor wins and none shrinks the window: with 1920 x 1040 available and a
    // 16-pixel font, 1.354 beats 1.23 and gives 974 x 799.
    const double scale = std::max({1.0, screenScale, fontHeight / designedFontHeight});
    const int width = std::min(qRound(stored.width() * scale), available.width());
    const int height = std::min(qRound(stored.height() * scale), available.height());
    // The stored place, scaled alike; what sticks out is moved in once the window shows.
    return {available.left() + qRound(stored.left() * scale), available.top() + qRound(stored.top() * scale), width,
            height};
}

} // namespace MainWindowPlace
