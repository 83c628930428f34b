/*
 * Loads a Rect file into the layout tables and rebuilds the surface that depends on them. LoadRect
 * clears some tables, then lets ApplyRectRecords fill them while its actions ask for full screen,
 * load the skin picture or log a clamped number. Only afterwards are the lane backgrounds drawn
 * into a new VLineSurface, since they need the final lane positions and sprite sizes. Tables that
 * are not cleared, such as ObjSize and JudgeSource, keep earlier values where the file gives none.
 */
#include "render/rect_loader.h"

#include "base/file_name.h"
#include "base/regular_file.h"
#include "render/qt_regular_file.h"
#include "render/rgb_colour.h"

#include <QImage>

#include <algorithm>

namespace zeltra {

namespace {

void LoadSkinImage(DisplayDevice& display, const std::string& file) {
    // Without a display device there is nowhere to put it; an undecodable file keeps the
    // previous skin.
    if (!display.HasDevice())
        return;
    const QImage image = ReadImageFile(file);
    if (image.isNull())
        return;
    display.SkinSurface = std::make_unique<Surface>(image);
    display.SkinSurface->SetColorKey(true);
}

// The layout's numbers lie within kRectNumberLimit, so these sums stay within 32 bits.
void DrawLaneBackgrounds(Surface& vline, const RectLayout& layout, const Chart& chart,
                         int32_t height) {
    // Lane 11's sprite height serves the red bars of both sides.
    const int32_t markHeight =
        layout.ObjSize[static_cast<size_t>(layout.LaneLayout[11].ObjIndex & 0xFF)].Height;
    for (int key = 10; key <= 29; ++key) {
        if (chart.HasNotes[static_cast<size_t>(key / 10 - 1)] == kFalse)
            continue;
        const LaneEntry& lane = layout.LaneLayout[static_cast<size_t>(key)];
        const int32_t x = lane.X;
        const int32_t w = layout.ObjSize[static_cast<size_t>(lane.ObjIndex & 0xFF)].Width;
        // Set again for each lane, because style 3 leaves red behind.
        vline.SetForeColor(Rgb(128, 128, 128));
        // With x 40 and w 20, style 1 draws a line at 39, just outside the lane, and style 2 one
        // at 59, its last column. Style 0, which an unset lane has, draws nothing.
        switch (lane.Style) {
        case 1:
            vline.DrawLine(x - 1, 0, x - 1, height);
            break;
        case 2:
            vline.DrawLine(x + w - 1, 0, x + w - 1, height);
            break;
        case 3:
            vline.SetFillColor(Rgb(16, 16, 16));
            vline.SetFillStyle(kFillDiagCross);
            vline.DrawBox(x, 0, x + w, height);
            vline.SetForeColor(Rgb(255, 0, 0));
            vline.SetFillColor(Rgb(255, 0, 0));
            vline.SetFillStyle(kFillSolid);
            vline.DrawBox(x, height - markHeight, x + w - 1, height);
            break;
        default:
            break;
        }
    }
}

} // namespace

void LoadRect(RectLoadTarget& target, const std::string& path) {
    Log& log = target.log;
    DisplayDevice& display = target.display;
    RectLayout& layout = target.layout;
    log.WriteLog("LoadRect -----");
    // Returns before anything is cleared, so a missing file leaves the current layout in use.
    if (!log.FileExists(path))
        return;

    layout.LaneLayout.fill(LaneEntry{});
    layout.ObjSource.fill(LayoutRect{});
    layout.LongNoteSource.fill(LongNotePictures{});
    layout.TimingSource.fill(LayoutRect{});
    // A failed read becomes empty text, which yields no records and so reaches the error message
    // below.
    const std::string text = ReadFileBytes(path).value_or(std::string());
    layout.BgaRectSet = false;
    log.WriteLog("  Loading rectfile...");
    // Stays set until the end of the load; an early return added in between would have to clear
    // it.
    display.state.ModeSwitching = true;

    const std::string folder = FolderOf(path);
    RectFileActions actions;
    actions.fullScreen = [&] {
        if (target.setFullScreen)
            target.setFullScreen();
    };
    actions.skinImage = [&](const std::string& name) { LoadSkinImage(display, folder + name); };
    actions.numberClamped = [&](std::string_view line) {
        log.WriteLog("  Err: number out of range, clamped: " + std::string(line));
    };
    // Starts from the display's rectangle, so a BGA record with only two fields moves it and keeps
    // its size.
    layout.BgaRect = display.state.BgaRect;
    // Garbage, or a file that could not be read: the user should hear why the skin is gone.
    if (ApplyRectRecords(text, layout, actions) == 0)
        log.WriteLog("  Err: " + path + " holds no Rect record that could be read.");
    if (layout.BgaRectSet)
        display.state.BgaRect = layout.BgaRect;

    log.WriteLog("  Setting fonts...");
    // Read after the records, since a full-screen request among them may change the size.
    const int32_t width = display.state.DispWidth;
    const int32_t height = display.state.DispHeight;
    display.VLineSurface = std::make_unique<Surface>(std::max(width, 1), std::max(height, 1));
    FillGlyphSource(layout);
    display.VLineSurface->ColorFill(display.VLineSurface->Bounds(), 0);
    display.VLineSurface->SetColorKey(true);
    log.WriteLog("  Making VLine...");
    DrawLaneBackgrounds(*display.VLineSurface, layout, target.chart, height);

    // Fixed cells, filled in after the records, just like the glyphs.
    FillGaugeSource(layout);
    display.state.ModeSwitching = false;
    log.WriteLog("loadrect complete.");
}

} // namespace zeltra
