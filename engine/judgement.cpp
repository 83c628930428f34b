/*
 * Turns the distance between a press and its note into a kind, and the kind into the owning
 * player's counts, combo, gauge, points and display texts. The calls that judge a note or a miss
 * check the index, settle the distance and meet in Judge, which updates the score, has
 * ShowJudgement clamp the gauge and format the texts, marks the note Judged and reports last. A
 * broken long note takes its own path, because it has to undo a judgement already counted.
 */
#include "engine/judgement.h"

#include "chart/numbers.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace zeltra {

namespace {

// What a kind is worth, as multiples of the per-player gauge step and score unit. With a step of
// 0.5 a Good adds about 0.17 to the gauge and a Poor takes 3.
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

// Returns a reference so that Judge can count a kind up and JudgeLongNoteBroken can count it down
// again.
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
    // The sign is printed apart because a zero-padded width would include it: -60 at five digits
    // would come out as -0060 instead of -00060.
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
    // Holds the index of the last digit, not how many there are: a combo of 7 stores 0, 123456
    // shows 23456 and stores 4, and no combo stores -1.
    score.ComboDigitCount = static_cast<int16_t>(shown - 1);
    for (int k = 0; k < shown; ++k)
        score.ComboDigits[static_cast<size_t>(k)] =
            static_cast<int16_t>(digits[n - shown + k] - '0');
}

} // namespace

// A bound belongs to the worse kind: 2 is fGreat and 3 is Great, 23 is Bad and 24 is Poor.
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

// The lane's side: a long note's end (lane + 40) counts for its lane.
int SideOfNote(int32_t channel) {
    return SideOfChannel(IsLongNoteChannel(channel) ? channel - kLongNoteChannelOffset : channel);
}

// The player that owns the note's side, or -1 for an object of no side.
int PlayerOf(const PlaySession& s, const ChartObject& note) {
    const int side = SideOfNote(note.Channel);
    if (side < 1 || side > 2)
        return -1;
    // Any owner other than 0 becomes player 1, so the result can index the scores directly.
    return s.chart.SideOwner[static_cast<size_t>(side - 1)] == 0 ? 0 : 1;
}

float GaugeStepOf(const PlaySession& s, size_t player) {
    return s.judge.LongNoteMode != 0 ? s.judge.GaugeStep[player] : s.chart.GaugeStep[player];
}

double ScoreUnitOf(const PlaySession& s, size_t player) {
    return s.judge.LongNoteMode != 0 ? s.judge.ScoreUnit[player] : s.chart.ScoreUnit[player];
}

int32_t PointsFor(int32_t distance) {
    // Falls by 1 a unit up to 18 and by 2 a unit beyond: distance 0 gives 18, 12 gives 6, 18 gives
    // 0 and a miss at 48 gives -60.
    return distance < 18 ? 18 - distance : 2 * (18 - distance);
}

// What every judgement shows: the kind, its colour, the Poor picture, the texts and the combo.
void ShowJudgement(PlaySession& s, PlayerScore& score, JudgeKind kind, double atPosition) {
    // Raised whenever a Poor picture was up, even if this judgement puts one up again at once.
    if (s.clock.PoorShowing)
        s.flags.BgaChanged = true;
    s.clock.PoorShowing = false;
    score.JudgeShown = kind;
    s.judge.JudgeColour = RowFor(kind).colour;
    if (kind == kBad || kind == kPoor) {
        score.GaugeShown = 0;
        s.clock.PoorShowing = true;
        s.judge.PoorStart = ToWhole32Clamped(atPosition);
    }
    // Judge and JudgeLongNoteBroken add to the gauge without a bound and rely on this clamp to
    // bring it back within 0 to 100.
    score.Gauge = std::clamp(score.Gauge, 0.0f, 100.0f);
    score.JudgeTick = s.ports.ticks.Ticks();
    FormatInto(score.JudgePointsText, 5, "jp", score.JPts);
    FormatInto(score.PointsText, 6, "p", score.Pts);
    SetComboDigits(score);
}

// Every judgement but fGreat and a miss says whether it came early or late.
void CountTiming(PlayerScore& score, JudgeKind kind, int32_t timing) {
    score.TimingShown = kind == kFGreat ? 0 : timing;
    if (score.TimingShown < 0)
        ++score.Fast;
    else if (score.TimingShown > 0)
        ++score.Slow;
}

void Report(PlaySession& s, int32_t tick, const NoteJudgement& judgement) {
    if (s.ports.observer) {
        s.ports.observer->OnJudgement(tick, judgement.channel, judgement.kind);
        s.ports.observer->OnNoteJudged(judgement);
    }
}

void Judge(PlaySession& s, int32_t index, PressDistance at, double atPosition, bool pressed) {
    if (index < 0 || index >= s.chart.ObjectCount())
        return;
    ChartObject& note = s.chart.Objects[index];
    const int player = PlayerOf(s, note);
    // An object of no side is left alone: it is not marked Judged and the observer hears nothing
    // of it.
    if (player < 0)
        return;
    const auto p = static_cast<size_t>(player);
    PlayerScore& score = s.scores[p];

    const JudgeKind kind = KindForDistance(at.distance);
    const JudgeRow row = RowFor(kind);
    ++CountOf(score, kind);
    score.Combo = row.combo ? score.Combo + 1 : 0;
    score.MaxCombo = std::max(score.MaxCombo, score.Combo);
    score.Gauge = static_cast<float>(score.Gauge + row.gaugeSteps * GaugeStepOf(s, p));
    score.Pts += row.scoreUnits * ScoreUnitOf(s, p);
    score.JPts += static_cast<float>(PointsFor(at.distance));
    // Only a press can be early or late, so a miss adds to neither Fast nor Slow.
    const int32_t timing = pressed ? at.timing : 0;
    CountTiming(score, kind, timing);
    ShowJudgement(s, score, kind, atPosition);
    note.Judged = kTrue;
    // Comes last, so an observer that looks at the session finds the score and the Judged mark
    // already updated.
    Report(s, score.JudgeTick,
           {index, note.Channel, kind, at.distance, atPosition, pressed, score.TimingShown});
}

} // namespace

int32_t DistanceOf(const ChartObject& note, double position) {
    return ToWhole32Clamped(std::fabs(position - note.Position));
}

void JudgeNote(PlaySession& s, int32_t index, int32_t distance) {
    // Has to come before Objects[index] is read below; the same check inside Judge would be too
    // late.
    if (index < 0 || index >= s.chart.ObjectCount())
        return;
    const double pos = s.clock.CurrentPosition;
    // A distance given says nothing of early or late.
    const PressDistance at =
        distance == 0 ? PressDistanceAt(s, s.chart.Objects[index], MomentAtPosition(s.chart, pos))
                      : PressDistance{distance, 0};
    Judge(s, index, at, pos, true);
}

void JudgeNoteAt(PlaySession& s, int32_t index, const PlayMoment& at) {
    if (index < 0 || index >= s.chart.ObjectCount())
        return;
    Judge(s, index, PressDistanceAt(s, s.chart.Objects[index], at), at.position, true);
}

void JudgeNoteAt(PlaySession& s, int32_t index, double position) {
    JudgeNoteAt(s, index, MomentAtPosition(s.chart, position));
}

void JudgeMiss(PlaySession& s, int32_t index, double position) {
    if (index < 0 || index >= s.chart.ObjectCount())
        return;
    Judge(s, index, {kMissDistance, 0}, position, false);
    const int side = SideOfNote(s.chart.Objects[index].Channel);
    // Judge has already cleared the owner's combo, but the side's number may name the other
    // player. If player 0 owns side 2, a miss there clears both combos.
    if (side == 1 || side == 2)
        s.scores[static_cast<size_t>(side - 1)].Combo = 0;
}

void JudgeLongNoteBroken(PlaySession& s, int32_t endIndex, PressDistance start, double position) {
    if (endIndex < 0 || endIndex >= s.chart.ObjectCount())
        return;
    ChartObject& end = s.chart.Objects[endIndex];
    const int player = PlayerOf(s, end);
    if (player < 0)
        return;
    const auto p = static_cast<size_t>(player);
    PlayerScore& score = s.scores[p];
    // The start's judgement becomes a Poor: its count and what it earned go, a miss's J-Pts and
    // the Poor's gauge loss come.
    const JudgeKind was = KindForDistance(start.distance);
    // `start` must be the same distance and timing the start was judged with; other values would
    // take the count, points and timing back from the wrong kind.
    --CountOf(score, was);
    ++score.Poor;
    // The start's early or late count goes with its judgement.
    if (was != kFGreat && start.timing < 0)
        --score.Fast;
    else if (was != kFGreat && start.timing > 0)
        --score.Slow;
    score.Pts -= RowFor(was).scoreUnits * ScoreUnitOf(s, p);
    // Swaps one value for the other: a start at distance 4 earned 14, so the change is -60 - 14 =
    // -74 and what remains is a plain miss's -60.
    score.JPts += static_cast<float>(PointsFor(kMissDistance) - PointsFor(start.distance));
    // The gauge the start gained is not taken back, unlike its points; the Poor's loss simply
    // comes on top.
    score.Gauge = static_cast<float>(score.Gauge + RowFor(kPoor).gaugeSteps * GaugeStepOf(s, p));
    score.Combo = 0;
    CountTiming(score, kPoor, -1);
    ShowJudgement(s, score, kPoor, position);
    end.Judged = kTrue;
    Report(s, score.JudgeTick,
           {endIndex, end.Channel, kPoor, DistanceOf(end, position), position, true,
            score.TimingShown});
}

void LowerGaugeByPoors(PlaySession& s, int32_t lane, int32_t times) {
    const int side = SideOfChannel(lane);
    if (side < 1 || side > 2 || times <= 0)
        return;
    const size_t p = s.chart.SideOwner[static_cast<size_t>(side - 1)] == 0 ? 0 : 1;
    PlayerScore& score = s.scores[p];
    // Clamped here because this path does not go through ShowJudgement: no count, combo or text
    // changes. With a step of 0.5, two times lower the gauge by 6.
    score.Gauge = std::clamp(
        static_cast<float>(score.Gauge + times * RowFor(kPoor).gaugeSteps * GaugeStepOf(s, p)),
        0.0f, 100.0f);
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
