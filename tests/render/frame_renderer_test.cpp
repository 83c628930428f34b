/*
 * Runs FrameRenderer::DrawFrame on a small chart and checks whether it drew, whether it presented
 * and what it left alone in the play session. The back surface is painted in a marker colour
 * first, so a surviving marker means that no frame was drawn, and a presenter counts the frames
 * shown. The context joins session, display, layout and sound, and the tests steer the renderer by
 * changing their state between calls.
 */
#include "render/frame_renderer.h"

#include "engine/headless_ports.h"
#include "render/rgb_colour.h"
#include "tests/support/chart_fixture.h"

#include <gtest/gtest.h>

namespace zeltra {
namespace {

// Counts instead of showing. `owned` plays the part of a full-screen display that is taken away
// and given back.
class CountingPresenter final : public FramePresenter {
public:
    void Present(const Surface&, const SurfaceRect&) override { ++presented; }
    bool DisplayOwned() override { return owned; }
    int presented = 0;
    bool owned = true;
};

struct RendererFixture : ::testing::Test {
    RendererFixture() {
        EXPECT_EQ(chart.LoadText("#BPM 120\r\n#00111:01\r\n#00211:01\r\n"), 1);
        display.CreateDisplay();
        display.CreateSurfaces();
        display.SetPresenter(&presenter);
        // Must follow CreateSurfaces, which makes the surface that is painted here.
        display.BackSurface->ColorFill(display.BackSurface->Bounds(), Rgb(9, 9, 9));
    }
    // One pixel is enough, since drawing a frame begins by clearing to black.
    bool Untouched() const { return display.BackSurface->Pixel(10, 10) == Rgb(9, 9, 9); }

    test::LoadedChart chart;
    PlayOptions options;
    ManualClock clock;
    ManualTimer timer;
    ScriptedEvents events{clock, timer, 1};
    RecordingSound sound{clock};
    HeadlessDisplay quiet;
    HeadlessWindow window;
    CollectingScoreLog scoreLog;
    PlaySession session{*chart.chart,
                        options,
                        {chart.log, clock, clock, events, timer, sound, quiet, window, scoreLog}};
    DisplayDevice display{chart.log, *chart.chart};
    RectLayout layout;
    KeyMessage message;
    SeededRandom random;
    CountingPresenter presenter;
    FrameContext context{session, display, layout, sound, message, random};
    FrameRenderer renderer{context};
};

TEST_F(RendererFixture, DrawsAndPresentsOneFrame) {
    renderer.DrawFrame(0);
    EXPECT_FALSE(Untouched()); // cleared to black
    EXPECT_EQ(presenter.presented, 1);
}

TEST_F(RendererFixture, SkipsFramesItMustNotDraw) {
    renderer.DrawFrame(chart.chart->ObjectCount() + 1); // past the end
    EXPECT_TRUE(Untouched());
    // From here on the frame number is a valid one, so the minimized window alone holds the
    // drawing back.
    session.flags.Minimized = true;
    renderer.DrawFrame(0);
    EXPECT_TRUE(Untouched());
    EXPECT_EQ(presenter.presented, 0);
}

TEST_F(RendererFixture, ALostFullScreenDisplayRebuildsItsSurfacesWhenItReturns) {
    display.state.FullScreen = true;
    presenter.owned = false;
    // Marks the display as lost and draws nothing; the surfaces stay as they are until a later
    // frame finds the display owned again.
    renderer.DrawFrame(0);
    EXPECT_TRUE(display.state.DisplayLost);
    EXPECT_TRUE(Untouched());
    presenter.owned = true;
    renderer.DrawFrame(0);
    EXPECT_FALSE(display.state.DisplayLost);
    EXPECT_EQ(display.BackSurface->height(), 480); // rebuilt at the full-screen size
    EXPECT_EQ(presenter.presented, 1);
}

// The seek bar, the sound monitor's timer and a resize redraw too: only the play step judges.
TEST_F(RendererFixture, ARedrawJudgesNothing) {
    // With user play on and notes shown, the frame goes through the notes that could be judged.
    options.UserPlay = true;
    options.ShowObj = true;
    Chart& c = *chart.chart;
    int32_t first = -1;
    // Stops at the first object on channel 11; -1 means that there is none.
    for (int32_t k = 0; k < c.ObjectCount() && first < 0; ++k)
        if (c.Objects[k].Channel == 11)
            first = k;
    ASSERT_GE(first, 0);

    // The note of measure 1 sits at 192, so 190 is 2 units before it. A lane value of -1 means no
    // pending note, and the redraw must not pick one.
    session.clock.CurrentPosition = 190; // the first note is in reach and on the field
    renderer.DrawFrame(0);
    EXPECT_EQ(session.lanes.PendingNote[LaneIndex(11)], -1);

    session.lanes.PendingNote[LaneIndex(11)] = first;
    // 108 units past the note at 192. At 120 BPM, 0.096 units a ms, that is 1125 ms late, yet the
    // note stays pending and no POOR is counted.
    session.clock.CurrentPosition = 300; // far past the miss line
    renderer.DrawFrame(0);
    EXPECT_EQ(session.lanes.PendingNote[LaneIndex(11)], first);
    EXPECT_EQ(c.Objects[first].Judged, kFalse);
    EXPECT_EQ(session.scores[0].Poor, 0);
    // Both redraws reached the screen, so the unchanged state is not the result of skipped frames.
    EXPECT_EQ(presenter.presented, 2);
}

} // namespace
} // namespace zeltra
