/*
 * Paints one frame of the calibration from the values in shown, keeping no state between calls.
 * The background goes down first, then the flash bar, then the text, since each later step draws
 * over the earlier ones. Text lines stack downwards from the top, and the cancel hint is pinned to
 * the bottom edge.
 */
#include "render/calibration_view.h"

#include <algorithm>
#include <cstdio>
#include <string>

namespace zeltra {

namespace {

constexpr int32_t kBlack = 0;
constexpr int32_t kWhite = 0xFFFFFF;
constexpr int32_t kGrey = 0xA0A0A0;
constexpr int kLineHeight = 18;

std::string Ms(double value) {
    char text[32];
    std::snprintf(text, sizeof text, "%.1f ms", value);
    return text;
}

} // namespace

SurfaceRect FlashBar(const SurfaceRect& view) {
    // A 640 by 480 view at the origin gives a bar from x 64 to 576 and y 210 to 270; a very low
    // view still gets a height of 8.
    const int32_t height = std::max(view.Height() / 8, 8);
    const int32_t top = view.Top + (view.Height() - height) / 2;
    return {view.Left + view.Width() / 10, top, view.Right - view.Width() / 10, top + height};
}

void DrawCalibrationView(Surface& back, const SurfaceRect& view, const QFont& font,
                         const CalibrationView& shown) {
    back.ColorFill(view, kBlack);
    if (shown.flash)
        back.ColorFill(FlashBar(view), kWhite);
    back.SetFont(font);
    back.SetFontTransparency(true);
    int y = view.Top + 8;
    // Captures y by reference, so each call moves the next line down by kLineHeight.
    const auto line = [&](const std::string& text, int32_t colour) {
        back.SetForeColor(colour);
        back.DrawText(view.Left + 8, y, text);
        y += kLineHeight;
    };
    line(shown.bySight ? "Calibrate: by eye, no sound" : "Calibrate: by ear", kWhite);
    if (!shown.started) {
        line(shown.bySight ? "Press any play key to start; the bar flashes after four beats."
                           : "Press any play key to start; the clicks follow after four beats.",
             kWhite);
    } else {
        line(shown.bySight ? "Press any play key on each flash."
                           : "Press any play key on each click.",
             kWhite);
        // The cap keeps the shown count from running past the total.
        line(std::to_string(std::min(shown.cuesPassed, kCalibrationBeats)) + " / " +
                 std::to_string(kCalibrationBeats) + (shown.bySight ? " flashes" : " clicks"),
             kGrey);
        if (shown.running && shown.running->presses >= kRunningMedianPresses)
            line("median " + Ms(shown.running->medianMs) + ", spread " +
                     Ms(shown.running->spreadMs) + " (" + std::to_string(shown.running->presses) +
                     " presses)",
                 kGrey);
    }
    y = view.Bottom - kLineHeight - 4;
    line("Esc: cancel", kGrey);
}

} // namespace zeltra
