#include "engine/judgement.h"

#include "chart/numbers.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace zeltra {

namespace {

struct JudgeRow {
    int32_t colour;
    int32_t combo; // +1, or 0 to reset
    double gaugeSteps;
    double scoreUnits;
};

JudgeRow RowFor(JudgeKind kind) {
    switch (kind) {
    case kFGreat:
        return {kColourFGreat, 1, 1.0, 2.0};
    case kGreat:
        return {kColourGreat, 1, 1.0, 1.0};
    case kGood:
        return {kColourGood, 1, 1.0 / 3.0, 0.5};
    case kBad:
        return {kColourBad, 0, -3.0, 0};
    case kPoor:
        break;
    }
    return {kColourPoor, 0, -6.0, 0};
}

int32_t& CountOf(PlayerScore& score, JudgeKind kind) {
    switch (kind) {
    case kFGreat:
        return score.FGreat;
    case kGreat:
        return score.Great;
    case kGood:
        return score.Good;
    case kBad:
        return score.Bad;
    case kPoor:
        break;
    }
    return score.Poor;
}

// Zero-padded to `digits`, the sign ahead of the zeros ("-00060jp"); halves to even.
void FormatInto(std::string& out, int digits, const char* suffix, double value) {
    const long long whole = static_cast<long long>(RoundHalfEven(value));
    char text[48];
    std::snprintf(text, sizeof text, "%s%0*lld%s", whole < 0 ? "-" : "", digits, std::llabs(whole),
                  suffix);
    out.assign(text);
}

void SetComboDigits(PlayerScore& score) {
    if (score.Combo <= 0) {
        score.ComboDigitCount = -1;
        return;
    }
    char digits[16];
    const int n = std::snprintf(digits, sizeof digits, "%d", score.Combo);
    // Only five digits are drawn; longer combos keep their last five.
    const int shown = std::min(n, 5);
    score.ComboDigitCount = static_cast<int16_t>(shown - 1);
    for (int k = 0; k < shown; ++k)
        score.ComboDigits[static_cast<size_t>(k)] =
            static_cast<int16_t>(digits[n - shown + k] - '0');
}

} // namespace

JudgeKind KindForDistance(int32_t d) {
    if (d < 3)
        return kFGreat;
    if (d < 6)
        return kGreat;
    if (d < 12)
        return kGood;
    if (d < 24)
        return kBad;
    return kPoor;
}

namespace {

void Judge(PlaySession& s, int32_t index, int32_t distance, double atPosition, bool pressed) {
    if (index < 0 || index >= s.chart.ObjectCount())
        return;
    ChartObject& note = s.chart.Objects[index];
    const int side = SideOfChannel(note.Channel);
    if (side < 1 || side > 2)
        return;
    const size_t player = s.chart.SideOwner[side - 1] == 0 ? 0 : 1;
    PlayerScore& score = s.scores[player];

    if (s.clock.PoorShowing)
        s.flags.BgaChanged = true;
    s.clock.PoorShowing = false;

    const JudgeKind kind = KindForDistance(distance);
    const JudgeRow row = RowFor(kind);
    score.JudgeShown = kind;
    ++CountOf(score, kind);
    score.Combo = row.combo ? score.Combo + 1 : 0;
    score.Gauge = static_cast<float>(score.Gauge + row.gaugeSteps * s.chart.GaugeStep[player]);
    score.Pts += row.scoreUnits * s.chart.ScoreUnit[player];
    s.judge.JudgeColour = row.colour;
    if (kind == kBad || kind == kPoor) {
        score.GaugeShown = 0;
        s.clock.PoorShowing = true;
        s.judge.PoorStart = ToWhole32Clamped(atPosition);
    }
    score.Gauge = std::clamp(score.Gauge, 0.0f, 100.0f);

    const int32_t points = distance < 18 ? 18 - distance : 2 * (18 - distance);
    score.JPts += static_cast<float>(points);

    score.JudgeTick = s.ports.ticks.Ticks();
    FormatInto(score.JudgePointsText, 5, "jp", score.JPts);
    FormatInto(score.PointsText, 6, "p", score.Pts);
    note.Judged = kTrue;
    SetComboDigits(score);
    if (s.ports.observer) {
        s.ports.observer->OnJudgement(score.JudgeTick, note.Channel, kind);
        s.ports.observer->OnNoteJudged({index, note.Channel, kind, distance, atPosition, pressed});
    }
}

} // namespace

int32_t DistanceOf(const ChartObject& note, double position) {
    return ToWhole32Clamped(std::fabs(position - note.Position));
}

void JudgeNote(PlaySession& s, int32_t index, int32_t distance) {
    if (index < 0 || index >= s.chart.ObjectCount())
        return;
    const double pos = s.clock.CurrentPosition;
    if (distance == 0)
        distance = DistanceOf(s.chart.Objects[index], pos);
    Judge(s, index, distance, pos, true);
}

void JudgeNoteAt(PlaySession& s, int32_t index, double position) {
    if (index < 0 || index >= s.chart.ObjectCount())
        return;
    Judge(s, index, DistanceOf(s.chart.Objects[index], position), position, true);
}

void JudgeMiss(PlaySession& s, int32_t index, double position) {
    if (index < 0 || index >= s.chart.ObjectCount())
        return;
    Judge(s, index, kMissDistance, position, false);
    const int side = SideOfChannel(s.chart.Objects[index].Channel);
    if (side == 1 || side == 2)
        s.scores[static_cast<size_t>(side - 1)].Combo = 0;
}

void ResetPlayerScore(PlayerScore& score) {
    score = PlayerScore{};
}

std::string FormatJudgePoints(float jpts) {
    std::string text;
    FormatInto(text, 5, "jp", jpts);
    return text;
}

std::string FormatPoints(double pts) {
    std::string text;
    FormatInto(text, 6, "p", pts);
    return text;
}

} // namespace zeltra
