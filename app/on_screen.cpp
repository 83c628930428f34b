/*
 * Decides where a window frame may stand so that its title bar can be reached. The saved position
 * is kept if one screen shows enough of the frame's top strip; otherwise the frame is moved into
 * the nearest screen. With no usable screen the position is returned unchanged.
 */
#include "app/on_screen.h"

#include <algorithm>
#include <cstdint>
#include <limits>

namespace zeltra {

namespace {

// About a title bar's height, and a width a mouse finds.
constexpr int kGripHeight = 24;
constexpr int kGripWidth = 64;

// Zero for a point inside the rectangle. The squares need 64 bits: 50000 squared no longer fits an
// int.
int64_t SquaredDistance(const QPoint& point, const QRect& rect) {
    const int64_t dx = point.x() < rect.left()    ? rect.left() - point.x()
                       : point.x() > rect.right() ? point.x() - rect.right()
                                                  : 0;
    const int64_t dy = point.y() < rect.top()      ? rect.top() - point.y()
                       : point.y() > rect.bottom() ? point.y() - rect.bottom()
                                                   : 0;
    return dx * dx + dy * dy;
}

int Clamp(int value, int low, int high) {
    return std::max(low, std::min(value, high));
}

} // namespace

// On a screen of 1920 x 1040 at (0, 0), an 800 x 600 frame at (2000, 100) shows nothing of its
// strip. Its left edge is limited to 1920 - 800, so it moves to (1120, 100).
QPoint FramePositionOnScreen(const QRect& frame, const QList<QRect>& screens) {
    const QRect grip(frame.left(), frame.top(), frame.width(),
                     std::min(frame.height(), kGripHeight));
    const QRect* nearest = nullptr;
    int64_t nearestDistance = std::numeric_limits<int64_t>::max();
    for (const QRect& screen : screens) {
        if (screen.isEmpty())
            continue;
        const QRect seen = grip.intersected(screen);
        if (seen.height() == grip.height() && seen.width() >= std::min(frame.width(), kGripWidth))
            return frame.topLeft();
        const int64_t distance = SquaredDistance(frame.center(), screen);
        if (distance < nearestDistance) {
            nearestDistance = distance;
            nearest = &screen;
        }
    }
    if (!nearest)
        return frame.topLeft();
    // A window larger than the screen keeps its top left corner on it.
    const int x = Clamp(frame.left(), nearest->left(),
                        std::max(nearest->left(), nearest->right() + 1 - frame.width()));
    const int y = Clamp(frame.top(), nearest->top(),
                        std::max(nearest->top(), nearest->bottom() + 1 - frame.height()));
    return {x, y};
}

} // namespace zeltra
