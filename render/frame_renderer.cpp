/*
 * Composes each frame in BackSurface from back to front and hands it to the presenter. DrawFrame
 * first checks that the display can be drawn to, then picks the scroll position and first object,
 * and runs the steps the play options ask for. The steps share one FrameContext, whose scratch
 * values are set and cleared here.
 */
#include "render/frame_renderer.h"

#include "chart/numbers.h"
#include "render/drawn_position.h"
#include "render/long_note_drawing.h"
#include "render/overlay_renderer.h"
#include "render/playfield.h"
#include "render/sound_grid.h"

#include <algorithm>

namespace zeltra {

namespace {

// False when nothing may be drawn this frame: the exclusive display is lost, the window is
// minimized, or the display has been released.
bool DisplayReady(FrameContext& f) {
    DisplayDevice& display = f.display;
    if (display.state.FullScreen && display.Presenter() && !display.Presenter()->DisplayOwned()) {
        display.state.DisplayLost = true;
        return false;
    }
    // The first frame after the display comes back makes the surfaces again, before anything draws
    // into them.
    if (display.state.DisplayLost) {
        display.state.DisplayLost = false;
        display.CreateSurfaces();
    }
    if (f.session.flags.Minimized)
        return false;
    return display.BackSurface != nullptr;
}

} // namespace

void FrameRenderer::DrawFrame(int32_t startIndex) {
    PlaySession& s = f_.session;
    const PlayOptions& o = s.options;
    // An index equal to the object count is valid: past the last object, the 20 before it are
    // still scanned.
    if (startIndex > s.chart.ObjectCount())
        return;
    f_.Stretch = 0;
    if (!DisplayReady(f_))
        return;
    // With a visual offset the scan starts where a frame at the drawn position would start it.
    const double drawn = DrawnPosition(s);
    // Starting 20 objects back keeps those just passed in the scan: index 50 starts at 30, index 5
    // at 0.
    const int32_t scanStart = drawn == s.clock.CurrentPosition ? std::max(startIndex - 20, 0)
                                                               : ScanStartAt(s.chart, drawn);
    // Set only after the early returns, so a skipped frame leaves no position behind.
    f_.drawnPosition = drawn;
    DisplayDevice& display = f_.display;
    display.BackSurface->ColorFill(display.state.ViewRect, 0);

    if (o.ShowBGA)
        DrawBga(f_);
    if (o.PolMode)
        DrawSoundUsage(f_);
    if (o.ShowObj) {
        if (o.ShowVLine)
            DrawLaneBackground(f_);
        if (o.ShowGlid)
            DrawGuideLines(f_);
        if (o.UserPlay) {
            ApplyMeasurePulse(f_);
            if (o.ShowGauge)
                DrawGauge(f_);
        }
        DrawLongNotes(f_);
        DrawObjects(f_, scanStart);
        if (o.ShowRec)
            DrawRecordedPresses(f_);
    }
    if (o.DebugDisplay)
        DrawDebugText(f_);
    if (f_.message.MessageShown)
        DrawKeyMessage(f_);
    // From here DrawnPos falls back to the clock's position, for the judgement and for steps
    // called outside a frame.
    f_.drawnPosition.reset();
    if (o.UserPlay)
        DrawJudgement(f_);
    display.Present();
}

int32_t FrameRenderer::FieldHeight() {
    return f_.H();
}

void FrameRenderer::ComposeBga() {
    // The qualifier is needed: inside the class, the plain name would find this member instead of
    // the free function.
    zeltra::ComposeBga(f_);
}

void FrameRenderer::DrawSoundMonitor(const PlayingSound* sounds, int count) {
    DisplayDevice& display = f_.display;
    const int32_t slotCount = f_.session.chart.SlotCount;
    const Surface* grid = display.SoundGrid(slotCount);
    if (!display.BackSurface || !grid)
        return;
    Surface& back = *display.BackSurface;
    // Copying the whole grid wipes the cells marked by the previous call.
    back.BltFast(0, 0, grid, {0, 0, kSoundGridSize, kSoundGridSize}, false);
    for (int k = 0; k < count; ++k)
        DrawSoundCell(back, *grid, sounds[k].slot, slotCount, sounds[k].playedFraction);
    display.Present();
}

} // namespace zeltra
