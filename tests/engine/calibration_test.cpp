// The calibration's figures from fed presses: which presses count, the median, the spread and
// the proposed offsets.

#include "engine/calibration.h"

#include <gtest/gtest.h>

#include <vector>

namespace zeltra {
namespace {

constexpr double kStart = 10000;
constexpr double kBeatMs = 500;

double Cue(int beat) {
    return kStart + 2000 + beat * kBeatMs; // one measure of 120 BPM before the first
}

TEST(Calibration, TheClickChartClicksOnEveryBeatAfterAMeasure) {
    const Calibration run = Calibration::ForClickChart(kStart);
    ASSERT_EQ(run.CueTimes().size(), static_cast<size_t>(kCalibrationBeats));
    for (int beat = 0; beat < kCalibrationBeats; ++beat)
        EXPECT_DOUBLE_EQ(run.CueTimes()[static_cast<size_t>(beat)], Cue(beat)) << beat;
    EXPECT_DOUBLE_EQ(run.EndMs(), Cue(kCalibrationBeats - 1) + kBeatMs / 2);
}

TEST(Calibration, TheMedianAndSpreadOfThePressesAfterTheWarmUp) {
    const struct {
        const char* what;
        std::vector<double> errors; // one press per beat from beat 0, in ms
        int32_t presses;
        double median;
        double spread;
        int32_t judgeOffset;
    } cases[] = {
        // The warm-up's wild presses do not count.
        {"steadily late", {-200, 90, 150, 40, 12, 12, 12, 12, 12, 12}, 6, 12, 0, 12},
        {"one outlier", {0, 0, 0, 0, 10, 12, 11, 13, 14, 180}, 6, 12.5, 1.5, 12},
        {"early and late", {0, 0, 0, 0, -20, 20, -10, 10, -30, 30, 0}, 7, 0, 20, 0},
        {"early", {0, 0, 0, 0, -35, -41, -38}, 3, -38, 3, -38},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Calibration run = Calibration::ForClickChart(kStart);
        for (size_t beat = 0; beat < c.errors.size(); ++beat)
            run.Press(Cue(static_cast<int>(beat)) + c.errors[beat]);
        const auto result = run.Result();
        ASSERT_TRUE(result);
        EXPECT_EQ(result->presses, c.presses);
        EXPECT_DOUBLE_EQ(result->medianMs, c.median);
        EXPECT_DOUBLE_EQ(result->spreadMs, c.spread);
        EXPECT_EQ(ProposedJudgeOffset(*result), c.judgeOffset);
    }
}

TEST(Calibration, StrayAndRepeatedPressesDoNotCount) {
    Calibration run = Calibration::ForClickChart(kStart);
    run.Press(Cue(5) - 10);                      // nearest to beat 5
    run.Press(Cue(5) + 5);                       // beat 5 again: a bounce of the key
    run.Press(Cue(6) + 260);                     // nearer beat 7: early for it
    run.Press(Cue(0) - 900);                     // before the run
    run.Press(Cue(kCalibrationBeats - 1) + 400); // after it
    const auto result = run.Result();
    ASSERT_TRUE(result);
    EXPECT_EQ(result->presses, 2);
    EXPECT_DOUBLE_EQ(result->medianMs, -125); // -10 and -240
    EXPECT_FALSE(Calibration::ForClickChart(kStart).Result()) << "no press, no figures";
}

TEST(Calibration, TheVisualOffsetMakesWhatIsSeenMeetTheJudgeOffset) {
    const struct {
        double seenLate;
        int32_t judgeOffset;
        int32_t visualOffset;
    } cases[] = {{0, 12, 12}, {12, 12, 0}, {30, 0, -30}, {-20, 40, 60}, {-290, 100, 300}};
    for (const auto& c : cases) {
        CalibrationResult sight;
        sight.presses = 10;
        sight.medianMs = c.seenLate;
        EXPECT_EQ(ProposedVisualOffset(sight, c.judgeOffset), c.visualOffset)
            << c.seenLate << " " << c.judgeOffset;
    }
}

} // namespace
} // namespace zeltra
