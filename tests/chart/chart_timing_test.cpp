// Exact positions, extended tempos (#BPMxx), stops (#STOPxx) and the length they give, through
// the loader and the play list's quick summary alike.

#include "chart/chart_summary_reader.h"
#include "chart/tempo_map.h"

#include "tests/support/chart_fixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace zeltra {
namespace {

using test::LoadedChart;

// The pointers lead into chart.Objects and keep its order, so index 0 is the first object on that
// channel. They are valid only while the chart lives and its object table is not changed.
std::vector<const ChartObject*> OnChannel(const Chart& chart, int32_t channel) {
    std::vector<const ChartObject*> out;
    for (int32_t k = 0; k < chart.ObjectCount(); ++k)
        if (chart.Objects[k].Channel == channel)
            out.push_back(&chart.Objects[k]);
    return out;
}

TEST(ChartTiming, PairsOfALongMeasureSitAtTheirExactShare) {
    LoadedChart t;
    // Measure 1 is 192 * 7.625 = 1464 units long, so measure 2 starts at 192 + 1464 = 1656. The
    // last object lies there, and 1656 * 1250 / 120 gives the 17250 ms of the last log line.
    ASSERT_EQ(t.LoadText("#BPM 120\r\n#00102:7.625\r\n#00111:01020304050607\r\n#00211:01\r\n"), 1);
    const auto notes = OnChannel(*t.chart, 11);
    ASSERT_EQ(notes.size(), 8u);
    for (int i = 0; i < 7; ++i) {
        SCOPED_TRACE(i);
        // 1464 units in seven equal parts, not a 192 grid scaled afterwards.
        EXPECT_DOUBLE_EQ(notes[size_t(i)]->Position, 192 + 1464.0 * i / 7);
        // The offset stays on the grid of a plain 192-unit measure and is rounded: for i = 1 it is
        // 27, while the position lies about 209.14 units into the measure.
        EXPECT_EQ(notes[size_t(i)]->MeasureOffset, int32_t(std::nearbyint(192.0f / 7 * i)));
    }
    EXPECT_EQ(notes[7]->Position, 192 + 1464);
    // Separators stand at 0, 192 and 1656, so index 2 is the start of measure 2.
    EXPECT_EQ(OnChannel(*t.chart, kChannelSeparator)[2]->Position, 1656);
    EXPECT_EQ(t.sink.lines.back(), "* length 17250ms, 1656pixels");
}

TEST(ChartTiming, AtOnePositionTempoComesFirstAndStopsLast) {
    LoadedChart t;
    // The stops are written ahead of the tempos, so keeping the order of the file would fail here.
    // In measure 2 the second of two pairs lies at 384 + 96 = 480.
    ASSERT_EQ(t.LoadText("#BPM01 130\r\n#STOP01 48\r\n#00109:01\r\n#00101:01\r\n"
                         "#00111:0101\r\n#00108:01\r\n#00103:78\r\n#00209:0001\r\n#00203:0078\r\n"),
              1);
    std::vector<int32_t> at192, at480;
    for (int32_t k = 0; k < t.chart->ObjectCount(); ++k) {
        const ChartObject& o = t.chart->Objects[k];
        if (o.Position == 192)
            at192.push_back(o.Channel);
        if (o.Position == 480)
            at480.push_back(o.Channel);
    }
    EXPECT_EQ(at480, (std::vector<int32_t>{3, 9}));
    ASSERT_EQ(at192.size(), 6u); // separator, background, note, 08, 03, stop
    // Either tempo channel may come first, but both must precede the stop, because a stop's
    // duration is worked out from the tempo in force when it is reached.
    EXPECT_TRUE(IsTempoChannel(at192[0]) && IsTempoChannel(at192[1]));
    EXPECT_EQ(at192.back(), kChannelStop);
}

TEST(ChartTiming, DefinitionLinesAndTheirIndexes) {
    LoadedChart t;
    // An index is two base-36 digits in either case: 0a is 10, 1z is 1 * 36 + 35 = 71 and ZZ is 35
    // * 36 + 35 = 1295. A tab may stand between keyword and value, as in the #STOP01 line.
    ASSERT_EQ(t.LoadText("#BPM 120\r\n#BPM01 124.5\r\n#bpm0a 0.24\r\n#BPMZZ 240000240\r\n"
                         "#BPM02 fast\r\n#STOP1z 0.5\r\n#STOP01\t96\r\n#00111:01\r\n"),
              1);
    const TimingDefinitions& d = t.chart->Timing;
    EXPECT_EQ(t.chart->header.Bpm, 120.0f);
    EXPECT_EQ(d.Bpm[1], 124.5);
    EXPECT_EQ(d.Bpm[10], 0.24);
    EXPECT_EQ(d.Bpm[1295], 240000240.0);
    EXPECT_FALSE(d.Bpm[2].has_value()); // not a number
    EXPECT_FALSE(d.Bpm[0].has_value());
    EXPECT_EQ(d.Stop[71], 0.5);
    EXPECT_EQ(d.Stop[1], 96.0);
}

TEST(ChartTiming, ChangesAndStopsNamingNothingAreDroppedWithOneLineEach) {
    LoadedChart t;
    // On channel 08 only index 03 names a tempo above 0: 01 is defined as 0 and 02 not at all. ZZ
    // on channel 03 is not hex and gives no tempo. Stop 01 is negative and stop 02 has no
    // definition.
    ASSERT_EQ(t.LoadText("#BPM01 0\r\n#BPM03 150\r\n#STOP01 -5\r\n#00108:010203\r\n"
                         "#00103:ZZ\r\n#00109:0102\r\n#00209:0201\r\n#00111:01\r\n"),
              1);
    const auto tempos = OnChannel(*t.chart, kChannelExtendedTempo);
    ASSERT_EQ(tempos.size(), 1u);
    // Value holds the index into Timing.Bpm, not the tempo of 150 itself.
    EXPECT_EQ(tempos[0]->Value, 3);
    EXPECT_TRUE(OnChannel(*t.chart, kChannelTempo).empty());
    EXPECT_TRUE(OnChannel(*t.chart, kChannelStop).empty());
    // Three tempo changes and four stops are dropped, yet each kind may add only one line to the
    // log.
    const auto count = [&](const char* line) {
        return std::count(t.sink.lines.begin(), t.sink.lines.end(), line);
    };
    EXPECT_EQ(count("  Err: tempo change without a tempo above 0, ignored."), 1);
    EXPECT_EQ(count("  Err: stop without a #STOP definition, ignored."), 1);
}

TEST(ChartTiming, TheLengthFollowsEveryTempoAndStopInBothReaders) {
    // A stop lasts its units at the tempo in force: 192 at 120 BPM is 2000 ms, hence 6000 + 2000 =
    // 8000. With F0 (240 BPM) at the same position it lasts 1000, so 4000 + 1000 + 1000 = 6000;
    // the old tempo would give 7000. At 0.24 BPM a single measure takes 1000000 ms.
    const struct {
        const char* name;
        const char* text;
        int32_t lengthMs;
    } cases[] = {
        {"plain: 576 units at 120", "#BPM 120\r\n#00311:01\r\n", 6000},
        {"a stop of a measure at 120", "#BPM 120\r\n#STOP01 192\r\n#00109:01\r\n#00311:01\r\n",
         8000},
        {"a stop at the last object is not reached",
         "#BPM 120\r\n#STOP01 192\r\n#00309:01\r\n#00311:01\r\n", 6000},
        {"a stop at a tempo change uses the new tempo",
         "#BPM 120\r\n#STOP01 192\r\n#00209:01\r\n#00203:F0\r\n#00311:01\r\n", 6000},
        {"an extended tempo", "#BPM 120\r\n#BPM01 240\r\n#00208:01\r\n#00311:01\r\n", 5000},
        {"an undefined extended tempo", "#BPM 120\r\n#00208:01\r\n#00311:01\r\n", 6000},
        {"a fractional tempo", "#BPM 120\r\n#BPM0A 0.24\r\n#00208:0A\r\n#00311:01\r\n", 1004000},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        LoadedChart t;
        ASSERT_EQ(t.LoadText(c.text), 1);
        EXPECT_EQ(t.chart->header.LengthMs, c.lengthMs);
        // The same text goes through the summary reader too, so a change to the timing rules in
        // one reader alone shows up here.
        ChartSummary summary;
        ASSERT_TRUE(loadBMS(t.dir.Write("s.bms", c.text), summary));
        EXPECT_EQ(summary.LengthMs, c.lengthMs);
    }
}

// Charts that give no tempo above 0 play at 130 BPM; the header keeps what the file wrote.
TEST(ChartTiming, AChartWithoutAUsableBpmIsTimedAt130InBothReaders) {
    const struct {
        const char* name;
        const char* header;
        float bpm;
        bool defaulted;
    } cases[] = {
        {"no #BPM", "", 0, true},
        {"#BPM 0", "#BPM 0\r\n", 0, true},
        {"#BPM -5", "#BPM -5\r\n", -5, true},
        {"#BPM abc", "#BPM abc\r\n", 0, true},
        {"and a change to a tempo below 0", "#BPM01 -5\r\n#00108:01\r\n", 0, true},
        {"#BPM 130 as written", "#BPM 130\r\n", 130, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string text = std::string(c.header) + "#00111:01\r\n#00311:01\r\n";
        LoadedChart t;
        ASSERT_EQ(t.LoadText(text), 1);
        EXPECT_EQ(t.chart->header.Bpm, c.bpm);
        // 576 units at 130 BPM.
        EXPECT_EQ(t.chart->header.LengthMs, 5538);
        // The default is logged once when it is used. A written 130 gives the same length but must
        // not be logged, so the length alone cannot tell the two apart.
        EXPECT_EQ(std::count(t.sink.lines.begin(), t.sink.lines.end(),
                             "  Err: no #BPM above 0, 130 used."),
                  c.defaulted ? 1 : 0);
        ChartSummary summary;
        ASSERT_TRUE(loadBMS(t.dir.Write("s.bms", text), summary));
        EXPECT_EQ(summary.Bpm, c.bpm);
        EXPECT_EQ(summary.LengthMs, 5538);
    }
}

TEST(TempoMap, ArrivesAtAStopBeforeItHolds) {
    TimingDefinitions timing;
    timing.Stop[1] = 48;
    // The second number of a row is the position and the last one the value: a tempo in BPM, or
    // the index of a stop. The tempo row stands before the stop row at 192, so that stop holds for
    // 48 * 1250 / 75 = 800 ms.
    const ChartObject objects[] = {{0, 0, 0, kChannelSeparator, 0},
                                   {1, 192, 0, kChannelTempo, 75},
                                   {1, 192, 0, kChannelStop, 1},
                                   {1, 240, 48, kChannelStop, 1},
                                   {2, 384, 0, kChannelSeparator, 0}};
    const TempoMap map(objects, 5, 150, timing);
    // 192 units at 150 BPM: 1600 ms; a beat at 75 BPM: 800 ms.
    EXPECT_DOUBLE_EQ(*map.TimeAt(96), 800);
    EXPECT_DOUBLE_EQ(*map.TimeAt(192), 1600);
    // 216 lies 24 units past the first stop, so the time includes the whole hold of 800 ms and 400
    // ms of travel at 75 BPM.
    EXPECT_DOUBLE_EQ(*map.TimeAt(216), 1600 + 800 + 400);
    // This is the arrival at the second stop; its own 800 ms count only for positions beyond 240,
    // as in the next line.
    EXPECT_DOUBLE_EQ(*map.TimeAt(240), 1600 + 800 + 800);
    EXPECT_DOUBLE_EQ(*map.TimeAt(384), 1600 + 800 + 800 + 800 + 2400);
    // At tempo 0 position 96 is never reached, so there is no time to give. Position 0 needs no
    // travel and still has one.
    EXPECT_FALSE(TempoMap(objects, 5, 0, timing).TimeAt(96).has_value());
    EXPECT_DOUBLE_EQ(*TempoMap(objects, 5, 0, timing).TimeAt(0), 0);
}

TEST(TempoMap, PositionAndTimeAnswerEachOther) {
    // The stops hold where they stand; between them the map walks both ways exactly.
    TimingDefinitions timing;
    timing.Stop[1] = 48;
    const ChartObject objects[] = {{1, 192, 0, kChannelTempo, 75},
                                   {1, 192, 0, kChannelStop, 1},
                                   {1, 240, 48, kChannelStop, 1}};
    const TempoMap map(objects, 3, 150, timing);
    // During a hold many times map to one position: from 1600 to 2400 ms it stays at 192, and from
    // 3200 to 4000 ms at 240. The new tempo already applies on arrival at 192, not only after the
    // hold.
    const struct {
        double timeMs;
        double position;
        double tempo;
    } cases[] = {
        {-800, -96, 150},                  // before the first object, at the starting tempo
        {800, 96, 150},   {1600, 192, 75}, // arrives at the stop
        {2000, 192, 75},                   // held for a beat at 75 BPM (800 ms)
        {2400, 192, 75},  {2800, 216, 75}, {3200, 240, 75},
        {3999, 240, 75},  {4000, 240, 75}, {4800, 288, 75}, // on again, after the second stop
    };
    for (const auto& c : cases) {
        SCOPED_TRACE("at " + std::to_string(c.timeMs) + " ms");
        EXPECT_DOUBLE_EQ(map.PositionAt(c.timeMs), c.position);
        EXPECT_DOUBLE_EQ(map.TempoAt(c.timeMs), c.tempo);
    }
    // A change standing exactly at the position asked for is not counted yet, so 192 still gives
    // the starting tempo.
    EXPECT_DOUBLE_EQ(map.TempoBefore(192), 150);
    EXPECT_DOUBLE_EQ(map.TempoBefore(193), 75);
}

// On published-style charts (08 tempos from 0.24 to 240000240 BPM, 09 stops, measure lengths):
// every object's time leads back to its position, and every time between two objects to a
// position between theirs.
TEST(TempoMap, RoundTripsOnChartsWithStopsExtendedTemposAndMeasureLengths) {
    // At 240000240 BPM one millisecond covers about 192000 units, so a tiny rounding error in a
    // time grows when it is turned back into a position. The tolerance below therefore scales with
    // the position.
    const char* charts[] = {
        "#BPM 150\r\n#BPM01 240\r\n#BPM02 0.24\r\n#STOP01 48\r\n#STOP02 0.5\r\n"
        "#00102:0.75\r\n#00111:01010101\r\n#00208:0100020001\r\n#00211:0101010101\r\n"
        "#00309:0102\r\n#00311:01010101\r\n#00402:7.625\r\n#00411:01010101010101\r\n",
        "#BPM 120\r\n#BPM0Z 240000240\r\n#STOP0Z 192\r\n#00108:0Z\r\n"
        "#00111:0101010101010101\r\n#00109:000Z000Z\r\n#00203:78\r\n#00211:0101\r\n",
    };
    for (const char* text : charts) {
        LoadedChart t;
        ASSERT_EQ(t.LoadText(text), 1);
        const Chart& chart = *t.chart;
        const TempoMap& map = chart.Timeline;
        // Lower than any time these charts give, so the first object passes the order check.
        double lastTime = -1e300;
        for (const ChartObject& object : chart.Objects) {
            const auto time = map.TimeAt(object.Position);
            ASSERT_TRUE(time.has_value());
            EXPECT_GE(*time, lastTime) << "times grow with the positions";
            lastTime = *time;
            // Arrival: a stop at the position holds it from this moment on.
            EXPECT_NEAR(map.PositionAt(*time), object.Position, 1e-6 * (1 + object.Position));
        }
        for (int32_t k = 1; k < chart.ObjectCount(); ++k) {
            const double a = chart.Objects[k - 1].Position, b = chart.Objects[k].Position;
            // The middle time may fall inside a hold, where the position still equals a; if both
            // objects share a position, a and b are equal. So both bounds are inclusive, with a
            // little room for rounding.
            const double mid = (*map.TimeAt(a) + *map.TimeAt(b)) / 2;
            const double at = map.PositionAt(mid);
            EXPECT_GE(at, a - 1e-9);
            EXPECT_LE(at, b + 1e-9);
        }
    }
}

} // namespace
} // namespace zeltra
