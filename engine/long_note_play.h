#pragma once
// Long notes in play: the mode they are judged by, the hold from the press at the start to the
// release, and what the end costs or earns. Everything is decided at a position on the play's
// time line, like the presses and misses of the pending notes.
//
// LN: one judgement, the start's; a release 12 units (in ms: a Good window) or more before the
// end makes it a Poor. CN: the end is judged too, by the release's distance from it; held 24
// units (a late Bad window) past it, or never held, it is a Poor. HCN: CN, and while the body is
// not held the gauge falls by the Poor's loss every 200 ms of body.

#include "engine/judgement.h"
#include "engine/play_session.h"

namespace zeltra {

// The chart's #LNMODE, else the player's choice (an unknown choice plays LN).
int32_t LongNoteModeOf(const Chart& chart, const PlayOptions& options);
// The mode of the play under way, fixed at its start; LongNoteModeOf outside a play.
int32_t PlayLongNoteMode(const PlaySession& s);
// CN and HCN judge the end of each long note as well as its start.
bool JudgesLongNoteEnds(int32_t mode);

// Per player: the notes a mode counts (CN: each long note twice), and the gauge step and
// score unit that follow; for LN exactly the chart's own.
struct CountedNotes {
    std::array<int32_t, 2> TotalNotes{};
    std::array<float, 2> GaugeStep{};
    std::array<double, 2> ScoreUnit{};
};
CountedNotes NotesCountedBy(const Chart& chart, int32_t mode);

// Start of a play: fixes the mode and its units, and no lane holds anything.
void BeginLongNotePlay(PlaySession& s);

// The long note that object `index` starts, or -1.
int32_t LongNoteStartedBy(const Chart& chart, int32_t index);

// The start `index` of a long note was judged at `at` by a press when the play stood at
// `position`: a start better than a Poor is held from now on; a Poor one is lost.
void LongNoteStartPressed(PlaySession& s, int32_t index, PressDistance at, double position);
// Its start was missed (or hit as a Poor): in CN the end is a Poor too; HCN drains its body.
void LongNoteStartMissed(PlaySession& s, int32_t index, double position);
// The key of `lane` came up at the moment `at` (`tick` on the tick counter):
// the held long note's end is decided.
void ReleaseLongNote(PlaySession& s, int32_t lane, const PlayMoment& at, double tick);
// As the play reaches the moment `at`: holds that reached their end (LN) or went on too long past
// it (CN), and the falls of the gauge for unheld HCN bodies.
void AdvanceLongNotes(PlaySession& s, const PlayMoment& at);
// Once every object has passed: CN ends that nothing can judge any more are Poors.
void JudgeUnreachableLongNoteEnds(PlaySession& s, const PlayMoment& at);
// Whether every end that the mode judges has been (LN: always).
bool AllLongNoteEndsJudged(const PlaySession& s);

// Demo mode and jukebox play: the start fired (held from now), the end fired (let go; in CN
// judged on its moment, and its own sound played).
void DemoHoldLongNote(PlaySession& s, int32_t index);
void FireLongNoteEnd(PlaySession& s, int32_t index);

} // namespace zeltra
