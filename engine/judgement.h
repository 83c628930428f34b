#pragma once
// Judging notes by their distance from the play position, and each player's score.

#include "engine/judge_windows.h"
#include "engine/play_session.h"

#include <string>

namespace zeltra {

// GDI colours (red + 256 green + 65536 blue) of the judgement display.
inline constexpr int32_t kColourFGreat = 0x00FFFF;
inline constexpr int32_t kColourGreat = 0x00FF00;
inline constexpr int32_t kColourGood = 0xFF0000;
inline constexpr int32_t kColourBad = 0xFF00FF;
inline constexpr int32_t kColourPoor = 0x0000FF;

// A distance that counts as a miss.
inline constexpr int32_t kMissDistance = 48;

JudgeKind KindForDistance(int32_t distance);

// Judges object `index`; distance 0 means "by the current distance from the play position"
// (in ms mode, from the moment the play arrived there).
void JudgeNote(PlaySession& s, int32_t index, int32_t distance);
// Judges object `index` as pressed at the moment `at` (a press's own moment), or when the play
// arrived at `position`.
void JudgeNoteAt(PlaySession& s, int32_t index, const PlayMoment& at);
void JudgeNoteAt(PlaySession& s, int32_t index, double position);
// A Poor for a note nobody pressed in time, decided when the play stood at `position`; it also
// breaks the combo of the player numbered by the lane's side, whoever owns the side.
void JudgeMiss(PlaySession& s, int32_t index, double position);
// LN: the long note ending at `endIndex` was let go too early. The judgement its start got at
// `start` turns into a Poor (combo broken, the Poor's gauge loss), decided at `position`; that
// Poor came of an early release, so it counts as early in place of the start's own timing.
void JudgeLongNoteBroken(PlaySession& s, int32_t endIndex, PressDistance start, double position);
// HCN: the gauge of the player owning `lane` falls by the Poor's loss `times` times.
void LowerGaugeByPoors(PlaySession& s, int32_t lane, int32_t times);
// The whole units between a note and `position`, rounded.
int32_t DistanceOf(const ChartObject& note, double position);

// The start-of-play values of every field.
void ResetPlayerScore(PlayerScore& score);

// "#00000jp" and "000000p": at least five (six) digits.
std::string FormatJudgePoints(float jpts);
std::string FormatPoints(double pts);

} // namespace zeltra
