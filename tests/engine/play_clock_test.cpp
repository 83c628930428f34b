/*
 * Checks the clock that turns millisecond ticks into chart positions, with 192 units to a measure.
 * Seek sets the anchor tick, and outside a stop the position is BasePosition plus the time since
 * the anchor times UnitsPerMs. A tempo or play speed change keeps the anchor and moves the base,
 * so the position does not jump. StepAt also lets the objects on the way take effect, whereas
 * ReadClock alone leaves the object cursor in place. The last tests cover the status line that
 * ReadClock refreshes.
 */
#include "engine/play_clock.h"

#include "tests/support/engine_fixture.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace zeltra {
namespace {

using test::EngineRig;
using Lines = std::vector<std::string>;

// 150 BPM, a change to 75 BPM at position 960 (measure 5), a background sound at 1152.
// Slot 2 names a file that does not exist, so only slots 1 and 3 hold a sound.
constexpr std::string_view kTempoChart = "#BPM 150\r\n"
                                         "#WAV01 a.wav\r\n"
                                         "#WAV02 missing.wav\r\n"
                                         "#WAV03 c.wav\r\n"
                                         "#00503:4B\r\n"
                                         "#00601:01\r\n";

void LoadTempoChart(EngineRig& rig) {
    rig.Load(kTempoChart, {"a.wav", "c.wav"});
}

// Holds the time and cursor fields that a refused call must leave alone. The BGA fields are not
// included, because a failed Seek does change them. Of fills the members by position, so its list
// must follow their declaration order.
struct ClockSnapshot {
    int32_t anchor, elapsed;
    double base;
    int32_t next, nextChange;
    double position, tempo;

    static ClockSnapshot Of(const PlayClock& c) {
        return {c.AnchorTick,         c.ElapsedMs,       c.BasePosition, c.NextObject,
                c.NextKeySoundChange, c.CurrentPosition, c.Tempo};
    }
    // The comparison is exact on purpose: an untouched value keeps every bit, while a recalculated
    // one could differ slightly.
    void ExpectSame(const PlayClock& c) const {
        EXPECT_EQ(c.AnchorTick, anchor);
        EXPECT_EQ(c.ElapsedMs, elapsed);
        EXPECT_EQ(c.BasePosition, base);
        EXPECT_EQ(c.NextObject, next);
        EXPECT_EQ(c.NextKeySoundChange, nextChange);
        EXPECT_EQ(c.CurrentPosition, position);
        EXPECT_EQ(c.Tempo, tempo);
    }
};

// The base is where the play would have had to start if 75 BPM had held from the beginning: 960 -
// 8000 x 0.06 = 480. One formula then covers everything after the change, here 480 + 9600 x 0.06 =
// 1056.
TEST(Seek, ByPositionThroughATempoChangeAnchorsAtTheExactTimeOfTheTarget) {
    EngineRig rig;
    LoadTempoChart(rig);
    // 960 units at 0.12 units/ms take 8000 ms, then 96 units at 0.06 take 1600 ms.
    double target = 1056;
    rig.clock.now = 100000;
    ASSERT_TRUE(Seek(rig.session, target, true));
    const PlayClock& c = rig.session.clock;
    EXPECT_EQ(c.BasePosition, 480);
    EXPECT_FLOAT_EQ(c.Tempo, 75.0f);
    EXPECT_FLOAT_EQ(c.UnitsPerMs, 0.06f);
    EXPECT_FLOAT_EQ(c.UnitsPerSecond, 60.0f);
    EXPECT_EQ(c.AnchorTick, 100000 - 9600);
    EXPECT_EQ(c.ElapsedMs, 9600);
    EXPECT_EQ(c.CurrentPosition, 1056.0);
    EXPECT_EQ(target, 1056);
    // The object just before the stopping point is looked at again.
    ASSERT_GE(c.NextObject, 0);
    EXPECT_EQ(rig.chart.Objects[c.NextObject].Position, 960);
    EXPECT_EQ(rig.chart.Objects[c.NextObject + 1].Position, 1152);
    EXPECT_EQ(c.NextKeySoundChange, 0);
}

// The caller's variable goes in as a measure and comes back as a position, 6 x 192 = 1152. The
// time is 8000 ms up to 960 plus 192 / 0.06 = 3200 ms.
TEST(Seek, ByMeasureMovesTheTargetToThatMeasuresStart) {
    EngineRig rig;
    LoadTempoChart(rig);
    double measure = 6;
    rig.clock.now = 50000;
    ASSERT_TRUE(Seek(rig.session, measure, false));
    const PlayClock& c = rig.session.clock;
    EXPECT_EQ(measure, 1152);
    EXPECT_EQ(c.BasePosition, 480);
    EXPECT_FLOAT_EQ(c.Tempo, 75.0f);
    EXPECT_EQ(c.AnchorTick, 50000 - 11200);
    EXPECT_EQ(c.CurrentPosition, 1152.0);
    // The walk stopped at the separator of measure 6.
    const ChartObject& stop = rig.chart.Objects[c.NextObject + 1];
    EXPECT_EQ(stop.Channel, kChannelSeparator);
    EXPECT_EQ(stop.Measure, 6);
}

TEST(Seek, ToZeroRestartsTheClockAndTheCursors) {
    EngineRig rig;
    LoadTempoChart(rig);
    rig.SeekAt(100000, 1056);
    PlayClock& c = rig.session.clock;
    // These fields are set to values that differ from their reset values, so that each reset below
    // is visible. BgaPoor goes back to 0, unlike the base and layer, which go back to -1.
    c.NextKeySoundChange = 3;
    c.BgaPoor = 7;
    c.PoorShowing = true;
    c.BgaBase = 4;
    c.BgaLayer = 5;

    rig.SeekAt(123456, 0);
    EXPECT_EQ(c.BasePosition, 0);
    EXPECT_EQ(c.AnchorTick, 123456);
    EXPECT_EQ(c.ElapsedMs, 0);
    EXPECT_EQ(c.NextObject, 0);
    EXPECT_EQ(c.NextKeySoundChange, 0);
    EXPECT_EQ(c.CurrentPosition, 0.0);
    EXPECT_FLOAT_EQ(c.Tempo, 150.0f);
    EXPECT_FLOAT_EQ(c.UnitsPerMs, 0.12f);
    EXPECT_EQ(c.BgaPoor, 0);
    EXPECT_FALSE(c.PoorShowing);
    EXPECT_EQ(c.BgaBase, -1);
    EXPECT_EQ(c.BgaLayer, -1);
}

// The chart ends at measure 6 and position 1152, so each row lies one step outside. A caller
// cannot treat a refused seek as having no effect, since the base and layer pictures are gone
// afterwards.
TEST(Seek, OutOfRangeLogsAndLeavesTheClockButBlanksTheBga) {
    const struct {
        int32_t target;
        bool byPosition;
    } cases[] = {{7, false}, {-1, false}, {1153, true}, {-1, true}};
    for (const auto& k : cases) {
        SCOPED_TRACE(std::to_string(k.target) + (k.byPosition ? " by position" : " by measure"));
        EngineRig rig;
        LoadTempoChart(rig);
        rig.SeekAt(100000, 1056);
        rig.session.clock.BgaBase = 3;
        rig.session.clock.BgaLayer = 4;
        const ClockSnapshot before = ClockSnapshot::Of(rig.session.clock);
        rig.sink.lines.clear();

        // The later tick would expose an anchor that was set again in spite of the refusal.
        rig.clock.now = 200000;
        double target = k.target;
        EXPECT_FALSE(Seek(rig.session, target, k.byPosition));
        EXPECT_EQ(rig.sink.lines, Lines{"Err: Range over"});
        EXPECT_EQ(target, k.target);
        before.ExpectSame(rig.session.clock);
        EXPECT_EQ(rig.session.clock.BgaBase, -1);
        EXPECT_EQ(rig.session.clock.BgaLayer, -1);
    }
}

// Both ends count as inside, for positions and for measures, and a successful seek logs nothing.
TEST(Seek, TheChartsEdgesAreInRange) {
    const struct {
        int32_t target;
        bool byPosition;
    } cases[] = {{0, true}, {1152, true}, {0, false}, {6, false}};
    for (const auto& k : cases) {
        SCOPED_TRACE(std::to_string(k.target) + (k.byPosition ? " by position" : " by measure"));
        EngineRig rig;
        LoadTempoChart(rig);
        double target = k.target;
        EXPECT_TRUE(Seek(rig.session, target, k.byPosition));
        EXPECT_EQ(rig.sink.lines, Lines{});
    }
}

// At double speed the play covers 960 units at 0.24 per ms in 4000 ms. From there it runs at 0.12,
// so the base becomes 960 - 4000 x 0.12 = 480, and tick 5500 gives 480 + 5500 x 0.12 = 1140.
TEST(PlayClock, DoubleSpeedReachesTheTempoChangeInHalfTheTimeAndStaysContinuous) {
    EngineRig rig;
    LoadTempoChart(rig);
    rig.options.RealHiSpeed = 2.0f;
    rig.SeekAt(0, 0);
    PlayClock& c = rig.session.clock;
    EXPECT_FLOAT_EQ(c.Tempo, 300.0f);

    rig.clock.now = 4000;
    ReadClock(rig.session);
    EXPECT_NEAR(c.CurrentPosition, 960.0, 1e-3);

    rig.StepAt(3999);
    EXPECT_FLOAT_EQ(c.Tempo, 300.0f); // the change at 960 is not reached yet

    // The change takes effect at the exact time the play reached 960 (4000 ms), not where the
    // frame that passed it read the clock: 500 ms later the play is 60 units past it.
    rig.StepAt(4500);
    EXPECT_NEAR(c.CurrentPosition, 1020.0, 1e-9);
    EXPECT_FLOAT_EQ(c.Tempo, 150.0f);
    EXPECT_FLOAT_EQ(c.UnitsPerMs, 0.12f);
    EXPECT_NEAR(c.BasePosition, 480, 1e-9);
    ReadClock(rig.session);
    EXPECT_NEAR(c.CurrentPosition, 1020.0, 1e-9);
    rig.clock.now = 5500;
    ReadClock(rig.session);
    EXPECT_NEAR(c.CurrentPosition, 1140.0, 1e-9);
    EXPECT_EQ(c.ElapsedMs, 5500);
}

// After 2000 ms at 0.12 the play is at 240. At 0.21 the same time would give 420, so the base has
// to drop to 240 - 420 = -180, and a negative base is therefore valid. A second later the position
// is -180 + 3000 x 0.21 = 450.
TEST(SetPlaySpeed, KeepsThePositionAndSetsEveryLoadedSoundsFrequency) {
    EngineRig rig;
    LoadTempoChart(rig);
    rig.SeekAt(1000, 0);
    rig.clock.now = 3000;
    ReadClock(rig.session);
    PlayClock& c = rig.session.clock;
    ASSERT_NEAR(c.CurrentPosition, 240.0, 1e-3);
    rig.probe.frequencies.clear();

    SetPlaySpeed(rig.session, 1.75f);
    EXPECT_FLOAT_EQ(c.Tempo, 262.5f);
    EXPECT_FLOAT_EQ(c.UnitsPerMs, 0.21f);
    EXPECT_EQ(c.BasePosition, -180);
    EXPECT_FLOAT_EQ(rig.options.RealHiSpeed, 1.75f);
    // 22050 x 1.75 = 38587.5, to even 38588; slot 2 has no sound and is left alone.
    EXPECT_EQ(rig.probe.frequencies,
              (std::vector<std::pair<int, int32_t>>{{1, 38588}, {3, 38588}}));
    ReadClock(rig.session);
    EXPECT_NEAR(c.CurrentPosition, 240.0, 1e-3);
    rig.clock.now = 4000;
    ReadClock(rig.session);
    EXPECT_NEAR(c.CurrentPosition, 450.0, 1e-3);
}

TEST(SetPlaySpeed, FrequenciesRoundHalvesToEven) {
    const std::pair<float, int32_t> cases[] = {
        {0.5f, 11025}, {0.75f, 16538}, {1.25f, 27562}, {2.5f, 55125}, {3.0f, 66150}};
    for (const auto& [speed, hz] : cases) {
        SCOPED_TRACE(speed);
        EngineRig rig;
        LoadTempoChart(rig);
        rig.probe.frequencies.clear();
        SetPlaySpeed(rig.session, speed);
        EXPECT_EQ(rig.probe.frequencies, (std::vector<std::pair<int, int32_t>>{{1, hz}, {3, hz}}));
    }
}

TEST(SetPlaySpeed, ZeroChangesNothing) {
    EngineRig rig;
    LoadTempoChart(rig);
    // A speed other than 1 is in force, so a fall back to normal speed would be noticed too.
    rig.options.RealHiSpeed = 1.5f;
    rig.SeekAt(1000, 0);
    rig.clock.now = 3000;
    ReadClock(rig.session);
    const ClockSnapshot before = ClockSnapshot::Of(rig.session.clock);
    rig.probe.frequencies.clear();

    SetPlaySpeed(rig.session, 0.0f);
    before.ExpectSame(rig.session.clock);
    EXPECT_FLOAT_EQ(rig.options.RealHiSpeed, 1.5f);
    EXPECT_TRUE(rig.probe.frequencies.empty());
}

// The play speed multiplies the chart tempo now in force, not the 150 of the header, so speed 2
// gives 150 and not 300. The position holds at 1020, and 500 ms at 0.12 then add 60.
TEST(SetPlaySpeed, KeepsTheChartTempoInForceAfterAChange) {
    EngineRig rig;
    LoadTempoChart(rig);
    rig.SeekAt(0, 0);
    rig.StepAt(9000); // 1000 ms past the change to 75 at 8000 ms: position 1020
    PlayClock& c = rig.session.clock;
    ASSERT_FLOAT_EQ(c.Tempo, 75.0f);
    SetPlaySpeed(rig.session, 1.0f);
    EXPECT_FLOAT_EQ(c.Tempo, 75.0f);
    SetPlaySpeed(rig.session, 2.0f);
    EXPECT_FLOAT_EQ(c.Tempo, 150.0f);
    ReadClock(rig.session);
    EXPECT_NEAR(c.CurrentPosition, 1020.0, 1e-9);
    rig.clock.now = 9500;
    ReadClock(rig.session);
    EXPECT_NEAR(c.CurrentPosition, 1080.0, 1e-9);
}

// 150 BPM (0.12 units per ms); at 192 (1600 ms) a stop of one beat, 400 ms at speed 1.
constexpr std::string_view kStopChart = "#BPM 150\r\n"
                                        "#STOP01 48\r\n"
                                        "#WAV01 a.wav\r\n"
                                        "#00109:01\r\n"
                                        "#00101:01\r\n"
                                        "#00201:01\r\n";

// The stop lasts 48 / 0.12 = 400 ms at speed 1, and the play speed scales both the way to it and
// the hold. Stepping 1 ms to either side of an edge keeps rounding at the edge out of the result.
TEST(Stop, HoldsThePositionForItsLengthAtThePlaySpeed) {
    const struct {
        float speed;
        int32_t arrive, hold; // ms
    } cases[] = {{1.0f, 1600, 400}, {2.0f, 800, 200}, {0.5f, 3200, 800}};
    for (const auto& k : cases) {
        SCOPED_TRACE(k.speed);
        EngineRig rig;
        rig.Load(kStopChart, {"a.wav"});
        rig.options.RealHiSpeed = k.speed;
        rig.SeekAt(0, 0);
        PlayClock& c = rig.session.clock;
        rig.StepAt(k.arrive - 1);
        EXPECT_LT(c.CurrentPosition, 192);
        rig.StepAt(k.arrive + 1); // the background sound at the stop starts as it begins
        // Exactly 192, although the clock is already 1 ms past the arrival: during the hold the
        // position does not follow the time.
        EXPECT_EQ(c.CurrentPosition, 192);
        EXPECT_EQ(rig.StartsOf(1), 1);
        rig.StepAt(k.arrive + k.hold - 1);
        EXPECT_EQ(c.CurrentPosition, 192);
        rig.StepAt(k.arrive + k.hold + 100);
        EXPECT_NEAR(c.CurrentPosition, 192 + 100 * 0.12 * k.speed, 1e-9);
    }
}

// At 1800 ms half of the stop is left, and at double speed those 200 ms take only 100. The hold
// ends at 1900, so 1899 is still inside it and 2000 is 100 ms past it.
TEST(Stop, APlaySpeedChangeInsideAStopScalesWhatIsLeftOfIt) {
    EngineRig rig;
    rig.Load(kStopChart, {"a.wav"});
    rig.SeekAt(0, 0);
    rig.StepAt(1800); // 200 of the 400 ms held
    SetPlaySpeed(rig.session, 2.0f);
    rig.StepAt(1899);
    EXPECT_EQ(rig.session.clock.CurrentPosition, 192);
    rig.StepAt(2000); // the last 100 ms at 0.24 units per ms
    EXPECT_NEAR(rig.session.clock.CurrentPosition, 192 + 100 * 0.24, 1e-9);
}

// The time to a target includes the stops before it, but not one at the target itself. For 240
// that is 1600 + 400 + 48 / 0.12 = 2400 ms. The step 200 ms later tells the rows apart: from 192
// the play is still held, from the other two it has moved on by 24 units.
TEST(Seek, LandsAfterEveryStopBeforeTheTarget) {
    const struct {
        double target;
        int32_t offsetMs;
        bool held; // a stop at the target itself still lies ahead
    } cases[] = {{240, 1600 + 400 + 400, false}, {192, 1600, true}, {96, 800, false}};
    for (const auto& k : cases) {
        SCOPED_TRACE(k.target);
        EngineRig rig;
        rig.Load(kStopChart, {"a.wav"});
        rig.SeekAt(10000, k.target);
        EXPECT_EQ(rig.session.clock.AnchorTick, 10000 - k.offsetMs);
        rig.StepAt(10000 + 200);
        EXPECT_EQ(rig.session.clock.CurrentPosition == 192, k.held);
    }
}

// A single step has to apply everything it passes in order. At 192 the tempo change comes before
// the stop: 24 units last 100 ms at 300 BPM but would last 200 ms at 150. Of the 2600 ms, 500
// remain after position 288, which leads to 318.
TEST(PlayClock, AReadingThatPassesSeveralTempoChangesAndStopsIsExact) {
    EngineRig rig;
    // 150 BPM; at 192 to 300 BPM with a stop of 24 units (100 ms at 300); at 288 to 75 BPM.
    rig.Load("#BPM 150\r\n#BPM01 300\r\n#BPM02 75\r\n#STOP01 24\r\n"
             "#00108:0102\r\n#00109:01\r\n#00201:01\r\n");
    rig.SeekAt(0, 0);
    // 1600 ms to 192, 100 ms held, 96 units at 0.24 per ms (400 ms), then 0.06 per ms.
    rig.StepAt(2600);
    EXPECT_NEAR(rig.session.clock.CurrentPosition, 288 + 500 * 0.06, 1e-9);
    EXPECT_FLOAT_EQ(rig.session.clock.Tempo, 75.0f);
}

// Times are cut down to whole seconds, so 600999 ms reads 10:00. Minutes are not padded, seconds
// take two digits.
TEST(StatusText, FormatsFrameRateMeasuresAndTimes) {
    const struct {
        int32_t fps, measure, maxMeasure, elapsedMs, lengthMs;
        const char* text;
    } cases[] = {
        {60, 12, 98, 65000, 150000, "<60fps> 12/98 [1:05/2:30] "},
        {0, 0, 30, 5000, 61000, "<0fps> 0/30 [0:05/1:01] "},
        {59, 3, 3, 600999, 3599000, "<59fps> 3/3 [10:00/59:59] "},
    };
    for (const auto& k : cases)
        EXPECT_EQ(FormatStatusText(k.fps, k.measure, k.maxMeasure, k.elapsedMs, k.lengthMs),
                  k.text);
}

// A refresh needs more than 1000 ms since the last one. The rate comes from the reads made in
// between, including the one that triggers it: 59 at 5500, one at 6000 and one at 6001 make 61.
TEST(StatusText, IsRefreshedOnceASecondWithTheMeasuredFrameRate) {
    EngineRig rig;
    // 5856 units at 120 BPM: 61000 ms.
    rig.Load("#BPM 120\r\n#WAV01 a.wav\r\n#03001:0001\r\n", {"a.wav"});
    ASSERT_EQ(rig.chart.header.LengthMs, 61000);
    rig.SeekAt(0, 0);
    EXPECT_EQ(rig.session.statusText, "<0fps> 0/30 [0:00/1:01] ");

    rig.clock.now = 5000;
    ReadClock(rig.session);
    // By now the play is at 5000 x 0.096 = 480, inside measure 2, yet the text says 0. The measure
    // is taken from NextObject, which ReadClock does not move.
    EXPECT_EQ(rig.session.statusText, "<0fps> 0/30 [0:05/1:01] ");
    EXPECT_EQ(rig.window.statusLine, rig.session.statusText);

    rig.clock.now = 5500;
    for (int k = 0; k < 59; ++k)
        ReadClock(rig.session);
    rig.clock.now = 6000; // not more than a second since the last refresh
    ReadClock(rig.session);
    EXPECT_EQ(rig.session.statusText, "<0fps> 0/30 [0:05/1:01] ");
    rig.clock.now = 6001;
    ReadClock(rig.session);
    EXPECT_EQ(rig.session.statusText, "<61fps> 0/30 [0:06/1:01] ");
}

// The cursor is set by hand because the text depends on it and not on the position. One past the
// last object is a valid cursor value with no object behind it, so the measure falls back to 0
// while the maximum stays 30.
TEST(StatusText, ShowsTheMeasureOfTheNextObjectAndZeroAtTheEnd) {
    EngineRig rig;
    rig.Load("#BPM 120\r\n#WAV01 a.wav\r\n#03001:0001\r\n", {"a.wav"});
    rig.SeekAt(0, 0);
    rig.session.clock.NextObject = rig.IndexOf(kChannelSeparator, 12 * 192);
    UpdateStatusText(rig.session);
    EXPECT_EQ(rig.session.statusText, "<0fps> 12/30 [0:00/1:01] ");
    rig.session.clock.NextObject = rig.chart.ObjectCount();
    UpdateStatusText(rig.session);
    EXPECT_EQ(rig.session.statusText, "<0fps> 0/30 [0:00/1:01] ");
}

} // namespace
} // namespace zeltra
