/*
 * Condenses a play session into one outcome record: chart digests, mode, summed figures, header
 * and gauge curve. The session is only read here. Mode and figures both take the long note mode
 * from PlayLongNoteMode and the sides from SidesPlayed, so the note total fits the mode stored
 * beside it.
 */
#include "engine/play_outcome.h"

#include "engine/long_note_play.h"

#include <algorithm>

namespace zeltra {

namespace {

// The record a note counts for, or -1 for an object of no side.
int PlayerOfChannel(const Chart& chart, int32_t channel) {
    const int side = SideOfChannel(channel);
    // Keeps side - 1 a valid index into the two sides' owners below.
    if (side < 1 || side > 2)
        return -1;
    return chart.SideOwner[static_cast<size_t>(side - 1)] == 0 ? 0 : 1;
}

} // namespace

int32_t SidesPlayed(const ChartSummary& header) {
    // Any other Player value, even an unexpected one, counts as side 1 alone.
    return header.Player == 2 || header.Player == 4 ? kSidePlayer1 | kSidePlayer2 : kSidePlayer1;
}

std::array<int32_t, 2> JudgeableNotes(const Chart& chart, int32_t longNoteMode) {
    std::array<int32_t, 2> notes{};
    for (const ChartObject& object : chart.Objects) {
        const int p =
            IsJudgedNoteChannel(object.Channel) ? PlayerOfChannel(chart, object.Channel) : -1;
        if (p >= 0)
            ++notes[static_cast<size_t>(p)];
    }
    // Where ends are judged too, a long note counts twice, its start having been counted above:
    // 100 notes, 20 of them long, give 120.
    if (!JudgesLongNoteEnds(longNoteMode))
        return notes;
    for (const LongNote& note : chart.LongNotes) {
        // Start indexes Objects below, so a long note without a valid start adds nothing.
        if (note.Start < 0 || note.Start >= chart.ObjectCount())
            continue;
        const int32_t lane = chart.Objects[static_cast<size_t>(note.Start)].Channel;
        const int p = IsJudgedNoteChannel(lane) ? PlayerOfChannel(chart, lane) : -1;
        if (p >= 0)
            ++notes[static_cast<size_t>(p)];
    }
    return notes;
}

PlayMode PlayModeOf(const PlaySession& s) {
    PlayMode mode;
    mode.longNoteMode = PlayLongNoteMode(s);
    mode.judgeInMs = s.options.JudgeInMs;
    mode.sides = SidesPlayed(s.chart.header);
    return mode;
}

PlayFigures PlayFiguresOf(const PlaySession& s) {
    const int32_t sides = SidesPlayed(s.chart.header);
    const std::array<int32_t, 2> notes = JudgeableNotes(s.chart, PlayLongNoteMode(s));
    PlayFigures f;
    f.cleared = true;
    for (size_t p = 0; p < 2; ++p) {
        // A side not played must not add to the sums, nor fail the clear with its gauge.
        if (!PlayedSide(sides, p))
            continue;
        const PlayerScore& score = s.scores[p];
        f.fGreat += score.FGreat;
        f.great += score.Great;
        f.good += score.Good;
        f.bad += score.Bad;
        f.poor += score.Poor;
        f.fast += score.Fast;
        f.slow += score.Slow;
        // Two sides make one play: the longer of the two runs.
        f.maxCombo = std::max(f.maxCombo, score.MaxCombo);
        f.totalNotes += notes[p];
        f.points += score.Pts;
        f.judgePoints += score.JPts;
        // One played side below kClearGauge fails the whole play, whatever the other reached.
        f.cleared = f.cleared && score.Gauge >= kClearGauge;
    }
    return f;
}

PlayOutcome PlayOutcomeOf(const PlaySession& s) {
    PlayOutcome outcome;
    outcome.chart = {s.chart.FileDigest.Sha256, s.chart.FileDigest.Md5};
    outcome.mode = PlayModeOf(s);
    outcome.figures = PlayFiguresOf(s);
    outcome.header = s.chart.header;
    outcome.gauge = s.gaugeGraph.Points;
    return outcome;
}

} // namespace zeltra
