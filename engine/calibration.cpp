/*
 * Measures how early or late a player presses against evenly spaced cues and turns that into
 * offsets. ForClickChart builds the cue times, Press matches presses to cues and collects signed
 * errors, and Result reduces them to a median and spread for the two Proposed functions.
 */
#include "engine/calibration.h"

#include "chart/chart.h"

#include <algorithm>
#include <cmath>

namespace zeltra {

namespace {

constexpr double kPositionsPerBeat = 48;
// ReadSettings refuses stored offsets beyond the limit of the same name in the settings header, so
// the two must change together.
constexpr int32_t kLongestOffsetMs = 300;

// Needs at least one value. The by-value copy may be reordered freely. For 3, 9, 5, 7 the upper
// middle is 7, the largest value before it 5, the median 6.
double Median(std::vector<double> values) {
    const size_t middle = values.size() / 2;
    std::nth_element(values.begin(), values.begin() + static_cast<std::ptrdiff_t>(middle),
                     values.end());
    const double upper = values[middle];
    if (values.size() % 2 == 1)
        return upper;
    const double lower =
        *std::max_element(values.begin(), values.begin() + static_cast<std::ptrdiff_t>(middle));
    return (lower + upper) / 2;
}

int32_t ClampedOffset(double ms) {
    return static_cast<int32_t>(
        std::clamp(std::nearbyint(ms), double{-kLongestOffsetMs}, double{kLongestOffsetMs}));
}

} // namespace

std::vector<double> CalibrationCuePositions() {
    std::vector<double> positions;
    for (int beat = 0; beat < kCalibrationBeats; ++beat)
        positions.push_back(kCalibrationFirstPosition + beat * kPositionsPerBeat);
    return positions;
}

TempoMap CalibrationTimeline() {
    return TempoMap(nullptr, 0, kCalibrationBpm, TimingDefinitions{});
}

// pressed_ is sized from the member, not the moved-from argument, which relies on cueMs_ being
// declared first.
Calibration::Calibration(std::vector<double> cueMs)
    : cueMs_(std::move(cueMs)), pressed_(cueMs_.size(), false) {}

Calibration Calibration::ForClickChart(double startMs) {
    const TempoMap timeline = CalibrationTimeline();
    std::vector<double> cues;
    for (double position : CalibrationCuePositions())
        cues.push_back(startMs + timeline.TimeAt(position).value_or(0));
    return Calibration(std::move(cues));
}

double Calibration::EndMs() const {
    return cueMs_.empty() ? 0 : cueMs_.back() + 30000 / kCalibrationBpm;
}

void Calibration::Press(double pressMs) {
    if (cueMs_.empty() || !std::isfinite(pressMs))
        return;
    size_t cue = static_cast<size_t>(std::lower_bound(cueMs_.begin(), cueMs_.end(), pressMs) -
                                     cueMs_.begin());
    // With cues at 2000 and 2500, a press at 2240 steps back to 2000 (error 240); a tie at 2250
    // stays with 2500.
    if (cue == cueMs_.size() || (cue > 0 && pressMs - cueMs_[cue - 1] < cueMs_[cue] - pressMs))
        --cue;
    const double error = pressMs - cueMs_[cue];
    if (std::fabs(error) > 30000 / kCalibrationBpm || pressed_[cue])
        return;
    // Warm-up cues are marked too, but add no error.
    pressed_[cue] = true;
    if (cue >= static_cast<size_t>(kCalibrationWarmUp))
        errors_.push_back(error);
}

std::optional<CalibrationResult> Calibration::Result() const {
    if (errors_.empty())
        return std::nullopt;
    CalibrationResult result;
    result.presses = static_cast<int32_t>(errors_.size());
    result.medianMs = Median(errors_);
    std::vector<double> distances;
    for (double error : errors_)
        distances.push_back(std::fabs(error - result.medianMs));
    result.spreadMs = Median(std::move(distances));
    return result;
}

int32_t ProposedJudgeOffset(const CalibrationResult& sound) {
    return ClampedOffset(sound.medianMs);
}

// A judge offset of 20 and a median of 30 give -10.
int32_t ProposedVisualOffset(const CalibrationResult& sight, int32_t judgeOffsetMs) {
    return ClampedOffset(judgeOffsetMs - sight.medianMs);
}

} // namespace zeltra
