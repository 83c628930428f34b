// Movie BGA on the play's clock: a play stepped tick by tick, the BGA canvas read back.

#include "render/bga_movies.h"

#include "chart/chart_loader.h"
#include "engine/headless_ports.h"
#include "engine/play_clock.h"
#include "engine/step_frame.h"
#include "render/device_chart_resources.h"
#include "render/frame_renderer.h"
#include "render/overlay_renderer.h"
#include "tests/support/temp_dir.h"
#include "tests/support/test_movie.h"

#include <gtest/gtest.h>

#include <memory>

namespace zeltra {
namespace {

// 120 BPM: a unit is 1250 / 120 ms. The movie (25 frames a second, frame k from 40 k ms) is put
// on show by the object at position 192, at 2000 ms; `extra` adds lines.
std::string MovieChart(const std::string& extra = "", const std::string& object = "#00104:01") {
    return "#BPM 120\r\n#BMP01 clip.mpg\r\n" + object + "\r\n#00301:01\r\n" + extra;
}

class MoviePlay : public testing::Test {
protected:
    void Load(const std::string& text, float speed = 1.0f) {
        ASSERT_TRUE(test::WriteTestMovie((dir.path() / "clip.mpg").string(), {}));
        options.RealHiSpeed = speed;
        display.SetDrawingAreaSize(256, 256);
        display.state.BgaRect = {0, 0, 256, 256};
        display.CreateDisplay();
        display.WaitForMovieFrames = true;
        ChartLoadContext load{*chart, log, resources, {false, false, speed}, &session};
        ASSERT_EQ(LoadChart(load, dir.Write("movie.bms", text)), 1);
        double start = 0;
        Seek(session, start, true);
    }

    // The movie frame the BGA shows `ms` of the play after its start, -1 for none.
    int FrameAt(int32_t ms) {
        clock.now = ms;
        StepFrame(session);
        DrawBga(context);
        if (session.clock.BgaBase != 1)
            return -1;
        // The 64 x 48 movie stands centred at the top of the 256-wide square.
        return test::FrameNumberOf(static_cast<uint32_t>(display.BgaCanvas->Pixel(128, 24)));
    }

    test::TempDir dir;
    Log log;
    std::unique_ptr<Chart> chart = std::make_unique<Chart>();
    PlayOptions options;
    ManualClock clock;
    ManualTimer timer;
    ScriptedEvents events{clock, timer, 1};
    RecordingSound sound{clock};
    HeadlessDisplay quiet;
    HeadlessWindow window;
    CollectingScoreLog scoreLog;
    SoundDevice soundDevice{log};
    DisplayDevice display{log, *chart};
    FileLoadPool pool{2};
    DeviceChartResources resources{&display, soundDevice, pool};
    RectLayout layout;
    KeyMessage message;
    SeededRandom random;
    PlaySession session{
        *chart, options, {log, clock, clock, events, timer, sound, quiet, window, scoreLog}};
    FrameContext context{session, display, layout, sound, message, random};
};

TEST_F(MoviePlay, StartsWithItsObjectAndRunsOnTheChartsTime) {
    Load(MovieChart());
    EXPECT_EQ(FrameAt(1990), -1) << "not on show before its object";
    EXPECT_EQ(FrameAt(2010), 0);
    EXPECT_EQ(FrameAt(2250), 6);
    EXPECT_EQ(FrameAt(2750), 18);
    EXPECT_EQ(FrameAt(3100), 27);
    EXPECT_EQ(FrameAt(9000), 31) << "its last frame stays";
}

TEST_F(MoviePlay, AFasterPlayRunsItFaster) {
    Load(MovieChart(), 1.5f);
    // 2250 ms of the chart take 1500 ms at speed 1.5.
    EXPECT_EQ(FrameAt(1500), 6);
    EXPECT_EQ(FrameAt(1833), 18);
}

// A stop of 48 units (500 ms) at 216, 250 ms into the movie: held through it, then on at the
// chart's time, the stop's length further.
TEST_F(MoviePlay, AStopHoldsIt) {
    Load(MovieChart("#STOP01 48\r\n#00109:0001000000000000\r\n"));
    EXPECT_EQ(FrameAt(2200), 5);
    for (const int32_t ms : {2260, 2400, 2600, 2740})
        EXPECT_EQ(FrameAt(ms), 6) << ms;
    EXPECT_EQ(FrameAt(2950), 23);
}

// The object at 288 (3000 ms); a seek back to 300 (3125 ms) looks at it again.
TEST_F(MoviePlay, ASeekPutsItWhereAPlayWouldHaveIt) {
    Load(MovieChart("", "#00104:0001"));
    EXPECT_EQ(FrameAt(3620), 15);
    double target = 300;
    ASSERT_TRUE(Seek(session, target, true));
    const int32_t at = clock.now;
    EXPECT_EQ(FrameAt(at), 3);
    EXPECT_EQ(FrameAt(at + 420), 13);
}

} // namespace
} // namespace zeltra
