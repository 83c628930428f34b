#include "engine/judgement.h"

#include "chart/numbers.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <vector>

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

// A pending note this far behind the play is a miss; a note is made pending only within
// kPendingReach of the play, on either side.
constexpr double kMissLate = 18;
constexpr double kPendingReach = 40;

// A Poor that also breaks the combo of the player numbered by the lane's side, whoever owns
// the side.
void JudgeMiss(PlaySession& s, int32_t index) {
    JudgeNote(s, index, kMissDistance);
    const int side = SideOfChannel(s.chart.Objects[index].Channel);
    if (side == 1 || side == 2)
        s.scores[static_cast<size_t>(side - 1)].Combo = 0;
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

void JudgeNote(PlaySession& s, int32_t index, int32_t distance) {
    if (index < 0 || index >= s.chart.ObjectCount())
        return;
    ChartObject& note = s.chart.Objects[index];
    if (distance == 0)
        distance = ToWhole32Clamped(std::fabs(s.clock.CurrentPosition - note.Position));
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
        s.judge.PoorStart = ToWhole32Clamped(s.clock.CurrentPosition);
    }
    score.Gauge = std::clamp(score.Gauge, 0.0f, 100.0f);

    const int32_t points = distance < 18 ? 18 - distance : 2 * (18 - distance);
    score.JPts += static_cast<float>(points);

    score.JudgeTick = s.ports.ticks.Ticks();
    FormatInto(score.JudgePointsText, 5, "jp", score.JPts);
    FormatInto(score.PointsText, 6, "p", score.Pts);
    note.Judged = kTrue;
    SetComboDigits(score);
    if (s.ports.observer)
        s.ports.observer->OnJudgement(score.JudgeTick, note.Channel, kind);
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

void CheckPendingMisses(PlaySession& s) {
    const double pos = s.clock.CurrentPosition;
    for (int32_t channel = 11; channel <= 29; ++channel) {
        int32_t& pending = s.lanes.PendingNote[LaneIndex(channel)];
        if (pending < 0 || pending >= s.chart.ObjectCount())
            continue;
        if (pos - s.chart.Objects[pending].Position < kMissLate)
            continue;
        JudgeMiss(s, pending);
        pending = -1;
    }
}

void ChoosePendingNotes(PlaySession& s, int32_t startIndex, int32_t height, float hiSpeed) {
    if (!s.options.UserPlay || hiSpeed == 0)
        return;
    const double pos = s.clock.CurrentPosition;
    const float top = static_cast<float>(height / hiSpeed + pos);
    for (int32_t k = std::max(startIndex - 20, 0); k < s.chart.ObjectCount(); ++k) {
        const ChartObject& object = s.chart.Objects[k];
        if (!(object.Position < top))
            break;
        if (!IsJudgedNoteChannel(object.Channel))
            continue;
        const double y = RoundHalfEven(height + (pos - object.Position) * hiSpeed);
        if (y <= 0)
            continue;
        int32_t& pending = s.lanes.PendingNote[LaneIndex(object.Channel)];
        if (pending == -1 && object.Judged == kFalse &&
            std::fabs(object.Position - pos) < kPendingReach)
            pending = k;
    }
}

void JudgeUnreachableNotes(PlaySession& s) {
    CheckPendingMisses(s);
    const double pos = s.clock.CurrentPosition;
    for (int32_t k = 0; k < s.chart.ObjectCount(); ++k) {
        const ChartObject& object = s.chart.Objects[k];
        if (IsJudgedNoteChannel(object.Channel) && object.Judged == kFalse &&
            pos - object.Position >= kPendingReach)
            JudgeMiss(s, k);
    }
}

bool AllNotesJudged(const PlaySession& s) {
    const std::vector<ChartObject>& objects = s.chart.Objects;
    return std::none_of(objects.begin(), objects.end(), [](const ChartObject& object) {
        return IsJudgedNoteChannel(object.Channel) && object.Judged == kFalse;
    });
}

} // namespace zeltra
