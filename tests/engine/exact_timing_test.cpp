// Whole demo plays on a manual clock, with every sound start checked against the exact time the
// tempo map gives its object: the timing must not depend on the frame rate, and the due time
// each start carries is that exact time.

#include "chart/starting_tempo.h"
#include "chart/tempo_map.h"
#include "engine/play_loop.h"

#include "tests/support/engine_fixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <memory>
#include <string>

namespace zeltra {
namespace {

using test::EngineRig;

struct Deviation {
    size_t expected = 0;
    size_t started = 0;
    size_t wrongSlot = 0;
    double earliestMs = 0; // start tick minus exact time; never below -1
    double latestMs = 0;   // never above the step
    double dueOffMs = 0;   // the largest distance of a due time from the exact time
};

// A demo play from position 0 at `speed`, one pass of `stepMs` at a time. Every background
// sound and note starts (a note twice: key sound and demo play), in list order.
Deviation PlayAndMeasure(EngineRig& rig, float speed) {
    rig.PlayDemo(speed);

    const Chart& chart = rig.chart;
    const TempoMap map(chart.Objects.data(), chart.ObjectCount(), StartingTempo(chart.header),
                       chart.Timing);
    Deviation d;
    d.started = rig.sound.starts.size();
    size_t next = 0;
    for (int32_t k = 0; k < chart.ObjectCount(); ++k) {
        const ChartObject& object = chart.Objects[k];
        const int starts = object.Channel == kChannelBackground  ? 1
                           : IsJudgedNoteChannel(object.Channel) ? 2
                                                                 : 0;
        const double dueMs = map.TimeAt(object.Position).value_or(-1e9) / speed;
        for (int n = 0; n < starts; ++n, ++next) {
            ++d.expected;
            if (next >= rig.sound.starts.size())
                continue;
            const RecordingSound::Start& start = rig.sound.starts[next];
            d.wrongSlot += start.slot == object.Value ? 0 : 1;
            d.dueOffMs = std::max(d.dueOffMs, std::abs(start.due - dueMs));
            const double off = start.tick - dueMs;
            d.earliestMs = std::min(d.earliestMs, off);
            d.latestMs = std::max(d.latestMs, off);
        }
    }
    return d;
}

void ExpectOnTime(const Deviation& d, int32_t stepMs) {
    EXPECT_GT(d.expected, 0u);
    EXPECT_EQ(d.started, d.expected);
    EXPECT_EQ(d.wrongSlot, 0u);
    EXPECT_GE(d.earliestMs, -1.0);
    EXPECT_LE(d.latestMs, stepMs + 1.0);
    // Whenever it starts, each sound is due at its exact time.
    EXPECT_LT(d.dueOffMs, 1e-6);
}

// 150 BPM with notes on every eighth; in measure 2 the tempo drops to 1 BPM for 1/16 of the
// measure (12 units: 15 s) with notes inside, then returns to 150.
constexpr std::string_view kOneBpmChart = "#BPM 150\r\n"
                                          "#00011:0102030405060708\r\n"
                                          "#00101:01\r\n"
                                          "#00203:0196\r\n"
                                          "#00211:0102030405060708090A0B0C0D0E0F10\r\n"
                                          "#00311:0102030405060708\r\n";

// Extended tempos and stops: 1/8 of a measure at 0.24 BPM (125 s), a measure at 240000240 BPM
// with stops inside it and one where it ends, at the tempo change back to 124.5 (that stop
// lasts 96 units at 124.5), a measure of length 7.625, and a stop at 240000240 BPM.
constexpr std::string_view kExtendedChart = "#BPM 124.5\r\n"
                                            "#BPM01 0.24\r\n"
                                            "#BPM02 240000240\r\n"
                                            "#BPM03 124.5\r\n"
                                            "#STOP01 96\r\n"
                                            "#STOP02 0.5\r\n"
                                            "#00011:01020304\r\n"
                                            "#00108:0103000000000000\r\n"
                                            "#00111:0102030405060708\r\n"
                                            "#00208:0200000003\r\n"
                                            "#00209:0001020101\r\n"
                                            "#00211:0102030405060708090A\r\n"
                                            "#00302:7.625\r\n"
                                            "#00311:01020304050607\r\n"
                                            "#00408:02\r\n"
                                            "#00409:01\r\n"
                                            "#00411:0102\r\n"
                                            "#00503:7D\r\n"
                                            "#00501:01\r\n";

TEST(ExactTiming, EverySoundStartsWithinOneStepOfItsExactTime) {
    const struct {
        const char* name;
        std::string_view text;
        int32_t stepMs;
        float speed;
    } cases[] = {
        {"1 BPM, 1 ms", kOneBpmChart, 1, 1.0f},
        {"1 BPM, 16 ms", kOneBpmChart, 16, 1.0f},
        {"1 BPM, 16 ms at 1.5x", kOneBpmChart, 16, 1.5f},
        {"extended, 1 ms", kExtendedChart, 1, 1.0f},
        {"extended, 16 ms", kExtendedChart, 16, 1.0f},
        {"extended, 7 ms at 0.75x", kExtendedChart, 7, 0.75f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EngineRig rig(c.stepMs);
        rig.Load(c.text);
        ExpectOnTime(PlayAndMeasure(rig, c.speed), c.stepMs);
    }
}

TEST(ExactTiming, RealChartsPlayOnTimeAtOneAndSixteenMsSteps) {
    const std::filesystem::path dir = ZELTRA_SOURCE_DIR "/../shared/charts";
    if (!std::filesystem::is_directory(dir))
        GTEST_SKIP() << "no real charts at " << dir;
    for (const auto& entry : std::filesystem::directory_iterator(dir)) {
        const std::string ext = entry.path().extension().string();
        if (ext != ".bms" && ext != ".bme")
            continue;
        for (const int32_t step : {1, 16}) {
            SCOPED_TRACE(entry.path().filename().string() + " at " + std::to_string(step) + " ms");
            EngineRig rig(step);
            ASSERT_EQ(rig.loaded.Load(entry.path().string()), 1);
            ExpectOnTime(PlayAndMeasure(rig, 1.0f), step);
        }
    }
}

} // namespace
} // namespace zeltra
