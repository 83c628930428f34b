#pragma once
// One run of the calibration as the window drives it: the first play-key press starts the click
// chart (its first cue follows one measure of lead-in), later presses are the player's answers.
// By ear the clicks are started ahead of their cues; by eye each cue's flash counts from the
// moment the frame that shows it came out, since that is what the player reacts to.
// Plain C++: times are the tick clock's milliseconds, handed in.

#include "engine/calibration.h"

#include <optional>
#include <vector>

namespace zeltra {

enum class CalibrationSense { Sound, Sight };

// How long a flash stays on the screen.
inline constexpr double kFlashMs = 100;

class CalibrationRun {
public:
    explicit CalibrationRun(CalibrationSense sense) : sense_(sense) {}

    CalibrationSense Sense() const { return sense_; }
    bool Started() const { return !cues_.empty(); }
    // A play key went down at `tick`: the first press starts the run.
    void Press(double tick);

    // By ear: the next click's cue when it is due within `aheadMs` of `nowMs`, once each.
    std::optional<double> ClickToStart(double nowMs, double aheadMs);
    // By eye: the cue whose flash a frame drawn at `nowMs` shows, from `leadMs` before the cue.
    std::optional<size_t> FlashAt(double nowMs, double leadMs) const;
    // The frame with the cue's flash came out at `shownMs`; only its first showing counts.
    void FlashShown(size_t cue, double shownMs);

    // Cues at or before `nowMs`.
    int CuesPassed(double nowMs) const;
    bool Over(double nowMs) const;
    // The presses against the cues as they were given; nothing until one counts.
    std::optional<CalibrationResult> Result() const;

private:
    CalibrationSense sense_;
    std::vector<double> cues_;
    std::vector<bool> shown_;
    size_t nextClick_ = 0;
    double endMs_ = 0;
    std::vector<double> presses_;
};

} // namespace zeltra
