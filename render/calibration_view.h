#pragma once
// The calibration's picture in the drawing area: what to do, how far the run is, the running
// median and, by eye, the bar that flashes on each cue.

#include "engine/calibration.h"
#include "render/surface.h"

#include <QFont>

#include <optional>

namespace zeltra {

struct CalibrationView {
    bool bySight = false;
    bool started = false;
    int cuesPassed = 0;
    // Counted presses, once there are enough to speak of.
    std::optional<CalibrationResult> running;
    bool flash = false;
};

// Fewer counted presses than this say little: the running median waits for them.
inline constexpr int kRunningMedianPresses = 4;

// The bar's place within the view: a wide band across the middle.
SurfaceRect FlashBar(const SurfaceRect& view);

// Draws `shown` over the whole of `view` on `back`.
void DrawCalibrationView(Surface& back, const SurfaceRect& view, const QFont& font,
                         const CalibrationView& shown);

} // namespace zeltra
