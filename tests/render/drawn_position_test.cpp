// Where a visual offset draws the notes from: that many ms of the play earlier on the time
// line, through stops and at the play speed.

#include "render/drawn_position.h"

#include "engine/headless_ports.h"
#include "tests/support/chart_fixture.h"

#include <gtest/gtest.h>

namespace zeltra {
namespace {

// 150 BPM: 0.12 units a ms, 50 ms are 6 units. A stop of 96 (800 ms) at position 384, 3200 ms
// into the play.
constexpr const char* kChart = "#BPM 150\r\n#STOP01 96\r\n#00209:01\r\n#00311:01\r\n";

struct DrawnPositionFixture : ::testing::Test {
    DrawnPositionFixture() { EXPECT_EQ(chart.LoadText(kChart), 1); }

    // The clock as its reading `mapMs` into the time line leaves it.
    void ReadAt(double mapMs, float speed = 1.0f) {
        options.RealHiSpeed = speed;
        session.clock.ElapsedMs = static_cast<int32_t>(mapMs / speed);
        session.clock.MapOffsetMs = mapMs - session.clock.ElapsedMs * speed;
        session.clock.CurrentPosition = chart.chart->Timeline.PositionAt(mapMs);
    }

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
};

TEST_F(DrawnPositionFixture, GoesBackAlongTheTimeLine) {
    ASSERT_EQ(chart.chart->Timeline.TimeAt(384), 3200.0);
    ASSERT_EQ(chart.chart->Timeline.PositionAt(3999), 384.0); // the stop holds until 4000 ms
    struct Case {
        const char* name;
        int32_t offsetMs;
        double mapMs;
        float speed;
        double drawn;
    };
    const Case cases[] = {
        {"no offset", 0, 2000, 1, 240},
        {"50 ms earlier", 50, 2000, 1, 234},
        {"50 ms later", -50, 2000, 1, 246},
        {"inside the stop: the notes still move", 100, 3250, 1, 378},
        {"in the stop that long ago", 300, 3900, 1, 384},
        {"just past the stop: still held", 50, 4025, 1, 384},
        {"at twice the speed 50 ms are 100 of the time line", 50, 2000, 2, 228},
    };
    for (const Case& c : cases) {
        options.VisualOffsetMs = c.offsetMs;
        ReadAt(c.mapMs, c.speed);
        EXPECT_DOUBLE_EQ(DrawnPosition(session), c.drawn) << c.name;
    }
}

TEST_F(DrawnPositionFixture, AutoTakesTheOutputLatency) {
    options.VisualOffsetMs = 200;
    options.VisualOffsetAuto = true;
    options.OutputLatencyMs = 50;
    ReadAt(2000);
    EXPECT_DOUBLE_EQ(DrawnPosition(session), 234);
}

// A seek or a redraw places the play without a reading: the offset counts from its arrival.
TEST_F(DrawnPositionFixture, APositionPlacedByHandCountsFromItsArrival) {
    options.VisualOffsetMs = 50;
    session.clock.CurrentPosition = 200;
    EXPECT_DOUBLE_EQ(DrawnPosition(session), 194);
    session.clock.CurrentPosition = 390; // 6 units past the stop: arrived 50 ms after it ended
    EXPECT_DOUBLE_EQ(DrawnPosition(session), 384);
}

} // namespace
} // namespace zeltra
