// One calibration run as the window drives it: started by the first press, clicks handed out
// ahead of their cues, flashes counted from when they were shown.

#include "app/calibration_run.h"

#include <gtest/gtest.h>

namespace zeltra {
namespace {

constexpr double kStart = 1000;
// The first cue: one measure of 120 BPM after the start press.
constexpr double kFirstCue = kStart + 2000;
constexpr double kBeatMs = 500;

TEST(CalibrationRun, TheFirstPressStartsTheClicksEachHandedOutOnceAhead) {
    CalibrationRun run(CalibrationSense::Sound);
    EXPECT_FALSE(run.ClickToStart(kFirstCue, 200)) << "nothing before the start press";
    run.Press(kStart);
    ASSERT_TRUE(run.Started());
    EXPECT_FALSE(run.ClickToStart(kFirstCue - 201, 200));
    EXPECT_EQ(run.ClickToStart(kFirstCue - 200, 200), kFirstCue);
    EXPECT_FALSE(run.ClickToStart(kFirstCue - 100, 200)) << "once";
    // A late step hands out what fell due meanwhile, in order.
    EXPECT_EQ(run.ClickToStart(kFirstCue + 2 * kBeatMs, 200), kFirstCue + kBeatMs);
    EXPECT_EQ(run.ClickToStart(kFirstCue + 2 * kBeatMs, 200), kFirstCue + 2 * kBeatMs);
    EXPECT_FALSE(run.ClickToStart(kFirstCue + 2 * kBeatMs, 200));
    EXPECT_FALSE(run.FlashAt(kFirstCue, 2)) << "by ear nothing flashes";
    EXPECT_EQ(run.CuesPassed(kFirstCue + kBeatMs), 2);
    EXPECT_FALSE(run.Over(kFirstCue + 31 * kBeatMs + 249));
    EXPECT_TRUE(run.Over(kFirstCue + 31 * kBeatMs + 250));
}

TEST(CalibrationRun, PressesCountFromTheFifthCueAgainstTheCueTimes) {
    CalibrationRun run(CalibrationSense::Sound);
    run.Press(kStart);
    EXPECT_FALSE(run.Result());
    for (int cue = 0; cue < kCalibrationBeats; ++cue)
        run.Press(kFirstCue + cue * kBeatMs + 12);
    const auto result = run.Result();
    ASSERT_TRUE(result);
    EXPECT_EQ(result->presses, kCalibrationBeats - kCalibrationWarmUp);
    EXPECT_DOUBLE_EQ(result->medianMs, 12);
    EXPECT_EQ(ProposedJudgeOffset(*result), 12);
}

TEST(CalibrationRun, AFlashCountsFromTheFrameThatShowedIt) {
    CalibrationRun run(CalibrationSense::Sight);
    run.Press(kStart);
    EXPECT_FALSE(run.ClickToStart(kFirstCue, 200)) << "by eye there is no sound";
    EXPECT_FALSE(run.FlashAt(kFirstCue - 3, 2));
    EXPECT_EQ(run.FlashAt(kFirstCue - 2, 2), 0u);
    EXPECT_EQ(run.FlashAt(kFirstCue + kFlashMs - 1, 2), 0u);
    EXPECT_FALSE(run.FlashAt(kFirstCue + kFlashMs, 2));
    // Every frame came out 7 ms after its cue; only its first showing counts.
    for (int cue = 0; cue < kCalibrationBeats; ++cue) {
        const double shown = kFirstCue + cue * kBeatMs + 7;
        run.FlashShown(static_cast<size_t>(cue), shown);
        run.FlashShown(static_cast<size_t>(cue), shown + 20);
        run.Press(shown + 30);
    }
    const auto result = run.Result();
    ASSERT_TRUE(result);
    EXPECT_DOUBLE_EQ(result->medianMs, 30);
    EXPECT_EQ(ProposedVisualOffset(*result, 10), -20);
}

} // namespace
} // namespace zeltra
