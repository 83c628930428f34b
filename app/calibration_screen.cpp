/*
 * Steps a calibration through its stages on a timer: wait for the play to stop, run by ear, ask,
 * run by eye, ask, end. Key and controller presses go into the current CalibrationRun, while
 * Step() starts the clicks, draws the frames and notices the end of the run. Answered() is the one
 * way from a finished run to the next, and End() the one way back to idle, whether the calibration
 * was completed, cancelled or gave way to a play.
 */
#include "app/calibration_screen.h"

#include "audio/click_sound.h"
#include "audio/sound_device.h"
#include "base/log_service.h"
#include "engine/play_state.h"
#include "render/calibration_view.h"
#include "render/display_device.h"

#include <QMessageBox>
#include <QPushButton>
#include <QSpinBox>
#include <QWidget>

#include <cstdio>

namespace zeltra {

namespace {

constexpr int kEscape = 27;

std::string Ms(double value) {
    char text[32];
    std::snprintf(text, sizeof text, "%.1f ms", value);
    return text;
}

QString Caption(const std::string& text) {
    return QString::fromStdString(text + " - " + std::string(kProductCaption));
}

} // namespace

CalibrationScreen::CalibrationScreen(CalibrationPorts ports) : ports_(std::move(ports)) {
    timer_.setTimerType(Qt::PreciseTimer);
    timer_.setInterval(kStepMs);
    connect(&timer_, &QTimer::timeout, this, [this] { Step(); });
}

CalibrationScreen::~CalibrationScreen() {
    if (box_) {
        // Cut off before the delete, so that the box cannot call Answered() on a screen being
        // destroyed.
        box_->disconnect(this);
        delete box_;
    }
}

void CalibrationScreen::Begin() {
    if (Active())
        return;
    ports_.log.WriteLog("Calibrate --------");
    // The play is still running when this returns; Step() holds the first run back until the
    // Playing flag drops.
    RequestStop(ports_.flags);
    savedCaption_ = ports_.window->windowTitle();
    // Read before the button is enabled on the next line, since End() puts this state back.
    stopWasEnabled_ = ports_.stopButton->isEnabled();
    ports_.stopButton->setEnabled(true);
    stage_ = Stage::WaitingForStop;
    timer_.start();
}

void CalibrationScreen::Cancel() {
    if (Active())
        End("  cancelled");
}

bool CalibrationScreen::KeyDown(const KeyDownEvent& event) {
    if (!Active())
        return false;
    if (event.key == kEscape) {
        Cancel();
        return true;
    }
    if (event.key == vk::F3) {
        // The stop key goes on to stop too.
        Cancel();
        return false;
    }
    // Lane 0 means the key is not a play key, so it stays with the caller.
    if (LaneOfKey(ports_.keys, event.key) == 0)
        return false;
    // A play key never plays or judges a lane meanwhile.
    if (stage_ == Stage::Running && !event.autoRepeat)
        Press(event.eventTick.value_or(ports_.nowMs()));
    return true;
}

// Presses and releases are taken in every active stage, so none reaches a lane while the box is
// open, but only a press in a run is counted. Commands are left to the caller, even the stop that
// has just cancelled.
bool CalibrationScreen::PadAction(const zeltra::PadAction& action) {
    if (!Active())
        return false;
    switch (action.kind) {
    case PadAction::Kind::Press:
        if (stage_ == Stage::Running)
            Press(action.tick);
        return true;
    case PadAction::Kind::Release:
        return true;
    case PadAction::Kind::Command:
        if (action.command == PadCommand::Stop)
            Cancel();
        return false;
    }
    return false;
}

void CalibrationScreen::Press(double tick) {
    // Asked before the press, which itself turns Started() true; only the first press is logged.
    const bool started = run_->Started();
    run_->Press(tick);
    if (!started)
        ports_.log.WriteLog("  started");
}

void CalibrationScreen::Step() {
    const double now = ports_.nowMs();
    if (stage_ == Stage::WaitingForStop) {
        // A stopped play leaves the play loop at its next pass.
        if (!ports_.flags.Playing)
            StartRun(CalibrationSense::Sound);
        return;
    }
    // Comes before the stage check below, so that a play also ends a calibration whose box is
    // still waiting for an answer.
    if (ports_.flags.Playing || (ports_.playRequested && ports_.playRequested())) {
        End("  cancelled for a play");
        return;
    }
    if (stage_ != Stage::Running)
        return;
    // Each call hands out one cue, so the loop catches up when a late timer tick finds several
    // due. The sound device gets the cue's own time, which keeps the 4 ms steps out of the click's
    // timing.
    while (const auto cue = run_->ClickToStart(now, kClickAheadMs))
        ports_.sound.StartSoundAt(SoundDevice::kOwnSlot, 0, *cue);
    Draw(now);
    if (run_->Over(now))
        FinishRun();
}

void CalibrationScreen::StartRun(CalibrationSense sense) {
    run_.emplace(sense);
    stage_ = Stage::Running;
    // Forgetting the last frame makes the Draw() below paint even if the new run looks the same as
    // the old one.
    drawn_.reset();
    const bool byEar = sense == CalibrationSense::Sound;
    if (byEar) {
        SoundDevice& sound = ports_.sound;
        // The slot is only filled when the device is open. Without sound the run by ear still goes
        // ahead, and can end with no press counted.
        if (!sound.IsOpen() ||
            !sound.SetSlotSound(SoundDevice::kOwnSlot, MakeClickSound(sound.OutputRate()), 1.0f)
                 .Buffer)
            ports_.log.WriteLog("  no sound device: the clicks are silent");
    }
    ports_.log.WriteLog(byEar ? "  by ear: press a play key to start"
                              : "  by eye: press a play key to start");
    SetCaption(Caption(byEar ? "Calibrate by ear" : "Calibrate by eye"));
    Draw(ports_.nowMs());
}

void CalibrationScreen::Draw(double nowMs) {
    const CalibrationRun& run = *run_;
    // Half a step of lead picks the frame nearest to the cue: with a cue at 1000, a step at 998
    // already shows the flash, while one at 997 leaves it to the next step at about 1001.
    const std::optional<size_t> flash = run.FlashAt(nowMs, kStepMs / 2.0);
    CalibrationView view;
    view.bySight = run.Sense() == CalibrationSense::Sight;
    view.started = run.Started();
    view.cuesPassed = run.CuesPassed(nowMs);
    view.running = run.Result();
    view.flash = flash.has_value();
    const auto shown = std::make_tuple(view.started, view.cuesPassed,
                                       view.running ? view.running->presses : 0, view.flash);
    if (drawn_ == shown)
        return;
    drawn_ = shown;
    DisplayDevice& display = ports_.display;
    if (!display.BackSurface)
        return;
    DrawCalibrationView(*display.BackSurface, display.state.ViewRect, display.font, view);
    display.Present();
    // What the player reacts to is the frame as it came out.
    if (flash)
        run_->FlashShown(*flash, ports_.nowMs());
}

void CalibrationScreen::FinishRun() {
    const std::optional<CalibrationResult> result = run_->Result();
    const bool byEar = run_->Sense() == CalibrationSense::Sound;
    if (!result) {
        ports_.log.WriteLog("  no press counted");
        // The stage is still Running here, so Answered() touches no option field and just moves on
        // to the next run or the end.
        Answered(false, 0);
        return;
    }
    // The judge offset is read from its box only now, so a value applied after the run by ear
    // already counts in the visual proposal.
    const int proposed = byEar ? ProposedJudgeOffset(*result)
                               : ProposedVisualOffset(*result, ports_.judgeOffsetBox->value());
    const std::string what = byEar ? "judge offset" : "visual offset";
    const std::string figures = "median " + Ms(result->medianMs) + ", spread " +
                                Ms(result->spreadMs) + ", " + std::to_string(result->presses) +
                                " presses";
    ports_.log.WriteLog("  " + figures);
    ports_.log.WriteLog("  " + what + " proposed: " + std::to_string(proposed) + " ms");
    SetCaption(Caption("Calibrate: " + what + " " + std::to_string(proposed) + " ms"));
    // From here Step() only watches for a play, and further presses are swallowed without being
    // counted.
    stage_ = Stage::Asking;
    auto* box = new QMessageBox(QMessageBox::Question, QStringLiteral("Calibrate"),
                                QString::fromStdString("Press errors: " + figures +
                                                       " (positive: late).\nProposed " + what +
                                                       ": " + std::to_string(proposed) + " ms."),
                                QMessageBox::Apply | QMessageBox::Cancel, ports_.window);
    box->setObjectName(QStringLiteral("calibrationBox"));
    box->setDefaultButton(QMessageBox::Apply);
    box->setAttribute(Qt::WA_DeleteOnClose);
    connect(box, &QDialog::finished, this, [this, box, proposed] {
        Answered(box->clickedButton() == box->button(QMessageBox::Apply), proposed);
    });
    box_ = box;
    // open() returns at once, unlike exec(), so the step timer goes on in the same event loop and
    // the answer arrives through the finished signal.
    box->open();
}

void CalibrationScreen::Answered(bool apply, int proposed) {
    // Without a run the calibration has already ended, and there is nothing to answer.
    if (!run_)
        return;
    const bool byEar = run_->Sense() == CalibrationSense::Sound;
    if (stage_ == Stage::Asking) {
        // The box's own handler writes the option field, which the settings then save.
        if (apply)
            (byEar ? ports_.judgeOffsetBox : ports_.visualOffsetBox)->setValue(proposed);
        ports_.log.WriteLog(apply ? "  applied" : "  not applied");
    }
    // Cleared before End() can run, which would otherwise close a box that is already finishing.
    box_ = nullptr;
    if (byEar)
        StartRun(CalibrationSense::Sight);
    else
        End("Calibrate complete.");
}

void CalibrationScreen::End(const char* how) {
    timer_.stop();
    stage_ = Stage::Idle;
    run_.reset();
    if (box_) {
        // Closing a dialog emits finished, so the connection goes first; a cancel must not be
        // taken for an answer.
        box_->disconnect(this);
        box_->close();
        box_ = nullptr;
    }
    ports_.sound.SetSlotSound(SoundDevice::kOwnSlot, nullptr, 1.0f);
    SetCaption(savedCaption_);
    // A play that ends the calibration has the button as it needs it.
    if (!ports_.flags.Playing && !(ports_.playRequested && ports_.playRequested()))
        ports_.stopButton->setEnabled(stopWasEnabled_);
    if (ports_.redrawChart)
        ports_.redrawChart();
    ports_.log.WriteLog(how);
}

void CalibrationScreen::SetCaption(const QString& text) {
    ports_.window->setWindowTitle(text);
}

} // namespace zeltra
