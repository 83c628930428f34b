// The calibration in the window: Calibrate, a run by ear whose box applies the judge offset,
// then the run by eye; Esc and Stop end it, and play keys meanwhile are the run's alone.

#include "app/application.h"
#include "app/other_page.h"
#include "tests/support/wait_for.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMessageBox>
#include <QPushButton>
#include <QSpinBox>

#include <gtest/gtest.h>

namespace zeltra {
namespace {

using test::WaitFor;

// Starts a new application for each test, so a run or an offset left by one test does not reach
// the next.
struct CalibrationRig : ::testing::Test {
    CalibrationRig() { app.Start(std::string()); }
    std::string Caption() { return app.Window().windowTitle().toStdString(); }
    bool CaptionStarts(const std::string& text) { return Caption().rfind(text, 0) == 0; }
    // Searches the top-level widgets anew on each call and returns null until the box is visible,
    // which lets WaitFor poll it. The cast relies on the object name being given only to a message
    // box.
    static QMessageBox* Box() {
        for (QWidget* widget : QApplication::topLevelWidgets())
            if (widget->objectName() == QLatin1String("calibrationBox") && widget->isVisible())
                return static_cast<QMessageBox*>(widget);
        return nullptr;
    }
    // Hands the key straight to the calibration with a tick of the test's choosing, so timing does
    // not hang on when the test runs. The result tells whether the calibration took the key.
    bool Press(int key, std::optional<double> tick) {
        return app.Calibration().KeyDown(KeyDownEvent{.key = key, .eventTick = tick});
    }
    Application app;
};

TEST_F(CalibrationRig, ARunByEarProposesTheMedianAndApplyWritesTheJudgeOffset) {
    const std::string before = Caption();
    app.Window().otherPage->calibrateButton()->click();
    ASSERT_TRUE(WaitFor([&] { return CaptionStarts("Calibrate by ear"); })) << Caption();
    // A start long past, so that its cues are over by the next step; every press 12 ms late.
    constexpr double kStart = -40000;
    // This press only starts the run. The first cue falls 2000 ms later, at -38000, and its press
    // comes at -37988, 12 ms late; the following cues are 500 ms apart.
    ASSERT_TRUE(Press('Z', kStart));
    for (int cue = 0; cue < kCalibrationBeats; ++cue)
        ASSERT_TRUE(Press('X', kStart + 2000 + 500 * cue + 12));
    // A play key through the window is the run's, not the lane's.
    QKeyEvent key(QEvent::KeyPress, Qt::Key_Z, Qt::NoModifier);
    // Goes through the widget rather than the rig's Press, so the window's own key handling is
    // covered; the lane must stay up.
    QApplication::sendEvent(app.Window().drawingArea, &key);
    EXPECT_FALSE(app.Session().lanes.LaneDown[LaneIndex(11)]);
    EXPECT_FALSE(Press('Q', 0)) << "not a play key";

    ASSERT_TRUE(WaitFor([] { return Box() != nullptr; }));
    EXPECT_EQ(Caption(), "Calibrate: judge offset 12 ms - " + std::string(kProductCaption));
    Box()->button(QMessageBox::Apply)->click();
    // Apply has to reach both the box on the page and the option in the session.
    EXPECT_EQ(app.Window().otherPage->judgeOffsetBox()->value(), 12);
    EXPECT_EQ(app.Session().options.JudgeOffsetMs, 12);

    ASSERT_TRUE(WaitFor([&] { return CaptionStarts("Calibrate by eye"); })) << Caption();
    // Read before Esc, to show that leaving the run by eye changes no visual offset.
    const int visual = app.Window().otherPage->visualOffsetBox()->value();
    EXPECT_TRUE(Press(27, std::nullopt)) << "Esc";
    EXPECT_FALSE(app.Calibration().Active());
    EXPECT_EQ(Caption(), before);
    EXPECT_EQ(app.Window().otherPage->visualOffsetBox()->value(), visual);
}

// Ends one run with Stop before any press, then completes another whose presses are 30 ms early.
// Cancel must leave the judge offset at its starting 0, yet the run by eye still follows, and Stop
// ends that as well.
TEST_F(CalibrationRig, StopAndCancelEndItWithoutApplying) {
    app.Window().otherPage->calibrateButton()->click();
    ASSERT_TRUE(WaitFor([&] { return CaptionStarts("Calibrate by ear"); }));
    app.Window().commandBar->stopButton->click();
    EXPECT_FALSE(app.Calibration().Active());

    app.Window().otherPage->calibrateButton()->click();
    ASSERT_TRUE(WaitFor([&] { return CaptionStarts("Calibrate by ear"); }));
    ASSERT_TRUE(Press('Z', -40000));
    for (int cue = 0; cue < kCalibrationBeats; ++cue)
        Press('Z', -40000 + 2000 + 500 * cue - 30);
    ASSERT_TRUE(WaitFor([] { return Box() != nullptr; }));
    Box()->button(QMessageBox::Cancel)->click();
    EXPECT_EQ(app.Window().otherPage->judgeOffsetBox()->value(), 0);
    ASSERT_TRUE(WaitFor([&] { return CaptionStarts("Calibrate by eye"); }));
    app.Window().commandBar->stopButton->click();
    EXPECT_FALSE(app.Calibration().Active());
}

// The same run by ear driven from a controller on lane 16, with presses 7 ms early. Presses and
// releases are both taken by the run while it is active.
TEST_F(CalibrationRig, AControllersLanePressesAreTheRunsAndItsStopEndsIt) {
    app.Window().otherPage->calibrateButton()->click();
    ASSERT_TRUE(WaitFor([&] { return CaptionStarts("Calibrate by ear"); }));
    const auto pad = [&](PadAction::Kind kind, double tick, PadCommand command = {}) {
        return app.Calibration().PadAction(PadAction{kind, 16, command, tick});
    };
    constexpr double kStart = -40000;
    ASSERT_TRUE(pad(PadAction::Kind::Press, kStart));
    for (int cue = 0; cue < kCalibrationBeats; ++cue) {
        ASSERT_TRUE(pad(PadAction::Kind::Press, kStart + 2000 + 500 * cue - 7));
        // A release 50 ms after the cue is taken but not measured: the caption still shows -7.
        ASSERT_TRUE(pad(PadAction::Kind::Release, kStart + 2000 + 500 * cue + 50));
    }
    EXPECT_FALSE(app.Session().lanes.LaneDown[LaneIndex(16)]);
    ASSERT_TRUE(WaitFor([] { return Box() != nullptr; }));
    EXPECT_EQ(Caption(), "Calibrate: judge offset -7 ms - " + std::string(kProductCaption));
    Box()->button(QMessageBox::Cancel)->click();
    ASSERT_TRUE(WaitFor([&] { return CaptionStarts("Calibrate by eye"); }));
    // The stop command goes on to stop, as the stop key does.
    EXPECT_FALSE(pad(PadAction::Kind::Command, 0, PadCommand::Stop));
    EXPECT_FALSE(app.Calibration().Active());
    // Once the run has ended, the same press is refused and left to the lane.
    EXPECT_FALSE(pad(PadAction::Kind::Press, 0)) << "no calibration, the lane's own";
}

} // namespace
} // namespace zeltra
