// A skin's Rect file is user input too: any bytes read as one must not crash the layout or the
// lane background it draws.

#include "base/log_service.h"
#include "chart/chart.h"
#include "fuzz/fuzz_input_file.h"
#include "render/display_device.h"
#include "render/rect_layout.h"
#include "render/rect_loader.h"

#include <memory>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace zeltra;
    static auto chart = [] {
        auto c = std::make_unique<Chart>();
        c->HasNotes = {kTrue, kTrue}; // both sides' lanes are drawn
        return c;
    }();
    Log log;
    // No display device: the layout is read and the lane background drawn, no skin decoded.
    DisplayDevice display(log, *chart);
    RectLayout layout;
    bool fullScreen = false;
    RectLoadTarget target{log, display, layout, *chart, [&] { fullScreen = true; }};
    LoadRect(target, fuzz::WriteInput(data, size));
    return 0;
}
