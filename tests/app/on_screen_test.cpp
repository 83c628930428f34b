/*
 * Checks where FramePositionOnScreen puts a frame: a place that can still be reached is kept, a
 * lost one moves to the nearest screen. One table of frames runs against the same two screens, and
 * the case without any screen follows it.
 */
#include "app/on_screen.h"

#include <gtest/gtest.h>

namespace zeltra {
namespace {

TEST(FramePositionOnScreen, KeepsAReachablePlaceAndMovesALostOneOntoTheNearestScreen) {
    // A wide screen, and a smaller one to its left whose top is lower.
    const QList<QRect> two = {QRect(0, 0, 1920, 1050), QRect(-1280, 200, 1280, 1024)};
    // The first screen ends at x 1920. A frame at 1856 shows 64 pixels and stays; at 1857 it shows
    // 63 and moves to 1920 - 400 = 1520.
    const struct {
        const char* name;
        QRect frame;
        QPoint placed;
    } cases[] = {
        {"on the first screen", {100, 100, 400, 300}, {100, 100}},
        {"on the second screen", {-1000, 300, 400, 300}, {-1000, 300}},
        {"across both", {-200, 300, 400, 300}, {-200, 300}},
        {"64 pixels of its top show", {1856, 500, 400, 300}, {1856, 500}},
        {"63 pixels show", {1857, 500, 400, 300}, {1520, 500}},
        {"its title bar above the first", {300, -10, 400, 300}, {300, 0}},
        {"beside the lower screen's top", {-900, 50, 400, 300}, {-900, 200}},
        {"far below the first", {1500, 5000, 400, 300}, {1500, 750}},
        {"far below, nearer the second", {500, 5000, 400, 300}, {-400, 924}},
        {"far left of both", {-9000, 700, 400, 300}, {-1280, 700}},
        {"larger than the screen it lands on", {-9000, 0, 1500, 1300}, {-1280, 200}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FramePositionOnScreen(c.frame, two), c.placed) << c.name;
    EXPECT_EQ(FramePositionOnScreen({5000, 5000, 10, 10}, {}), QPoint(5000, 5000))
        << "no screen known: nothing to move onto";
}

} // namespace
} // namespace zeltra
