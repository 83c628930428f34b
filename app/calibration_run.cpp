/*
 * Keeps the times of one calibration run: the first press lays out the cues, later ones are stored
 * as they come, and the click and flash queries share the one cue list. Until that first press the
 * list is empty, so no click or flash is due.
 */
#include "app/calibration_run.h"

#include <algorithm>

namespace zeltra {

void CalibrationRun::Press(double tick) {
    if (Started()) {
        presses_.push_back(tick);
        return;
    }
    const Calibration chart = Calibration::ForClickChart(tick);
    cues_ = chart.CueTimes();
    shown_.assign(cues_.size(), false);
    endMs_ = chart.EndMs();
}

// With 200 ms ahead, a cue at 1200 is due from 1000 on. One already late is still handed out, one
// cue per call.
std::optional<double> CalibrationRun::ClickToStart(double nowMs, double aheadMs) {
    if (sense_ != CalibrationSense::Sound || nextClick_ >= cues_.size() ||
        cues_[nextClick_] - nowMs > aheadMs)
        return std::nullopt;
    return cues_[nextClick_++];
}

std::optional<size_t> CalibrationRun::FlashAt(double nowMs, double leadMs) const {
    if (sense_ != CalibrationSense::Sight)
        return std::nullopt;
    for (size_t cue = 0; cue < cues_.size(); ++cue) {
        // A cue already shown keeps its flash for its own time from then on.
        if (nowMs >= cues_[cue] - leadMs && nowMs < cues_[cue] + kFlashMs)
            return cue;
    }
    return std::nullopt;
}

void CalibrationRun::FlashShown(size_t cue, double shownMs) {
    if (cue >= cues_.size() || shown_[cue])
        return;
    shown_[cue] = true;
    cues_[cue] = shownMs;
}

int CalibrationRun::CuesPassed(double nowMs) const {
    return static_cast<int>(std::upper_bound(cues_.begin(), cues_.end(), nowMs) - cues_.begin());
}

bool CalibrationRun::Over(double nowMs) const {
    return Started() && nowMs >= endMs_;
}

std::optional<CalibrationResult> CalibrationRun::Result() const {
    // Judged afresh from the stored presses, so a cue moved by FlashShown() counts for earlier
    // presses too.
    Calibration calibration(cues_);
    for (double press : presses_)
        calibration.Press(press);
    return calibration.Result();
}

} // namespace zeltra
