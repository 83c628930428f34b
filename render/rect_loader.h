#pragma once
// Reading a Rect file: the layout tables, the skin image and the pre-drawn lane background.

#include "base/log_service.h"
#include "chart/chart.h"
#include "render/display_device.h"
#include "render/rect_layout.h"

#include <functional>
#include <string>

namespace zeltra {

struct RectLoadTarget {
    Log& log;
    DisplayDevice& display;
    RectLayout& layout;
    const Chart& chart;
    // A "FUL" record: the display switches to full-screen mode (the window does this).
    std::function<void()> setFullScreen;
};

// Reads the Rect file at `path`. A missing file changes nothing.
void LoadRect(RectLoadTarget& target, const std::string& path);

} // namespace zeltra
