// The calibration's picture: the bar lights only on a flash, and the words are drawn.

#include "render/calibration_view.h"

#include <gtest/gtest.h>

namespace zeltra {
namespace {

// Right and Bottom lie outside the rectangle. An empty one is never lit, so the bar must be known
// to have a size before a dark result means anything.
bool AnyLit(const Surface& s, const SurfaceRect& r) {
    for (int y = r.Top; y < r.Bottom; ++y)
        for (int x = r.Left; x < r.Right; ++x)
            if (s.Pixel(x, y) != 0)
                return true;
    return false;
}

TEST(CalibrationView, TheBarLightsOnlyOnAFlashAndTheWordsAreDrawn) {
    const SurfaceRect view{0, 0, 320, 240};
    const SurfaceRect bar = FlashBar(view);
    ASSERT_FALSE(bar.IsEmpty());
    Surface back(320, 240);
    // Green stands for the previous frame: the dark bar checked below shows that drawing clears
    // it.
    back.ColorFill(view, 0x00FF00);
    CalibrationView shown;
    shown.bySight = true;
    shown.started = true;
    shown.cuesPassed = 5;
    shown.running = CalibrationResult{6, 12.5, 1};
    DrawCalibrationView(back, view, QFont(), shown);
    EXPECT_FALSE(AnyLit(back, bar)) << "the old frame is gone and no flash";
    EXPECT_TRUE(AnyLit(back, {0, 0, 320, bar.Top})) << "the words above the bar";
    shown.flash = true;
    DrawCalibrationView(back, view, QFont(), shown);
    // Two opposite corners, the last at Right - 1 and Bottom - 1, show that the flash reaches the
    // bar's edges.
    EXPECT_EQ(back.Pixel(bar.Left, bar.Top), 0xFFFFFF);
    EXPECT_EQ(back.Pixel(bar.Right - 1, bar.Bottom - 1), 0xFFFFFF);
}

} // namespace
} // namespace zeltra
