#pragma once
// Judging notes by their distance from the play position, and each player's score.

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

// Judges object `index`; distance 0 means "by the current distance from the play position".
void JudgeNote(PlaySession& s, int32_t index, int32_t distance);

// The start-of-play values of every field.
void ResetPlayerScore(PlayerScore& score);

// "#00000jp" and "000000p": at least five (six) digits.
std::string FormatJudgePoints(float jpts);
std::string FormatPoints(double pts);

// Pending notes, run by the frame drawing while UserPlay is on: first the miss check, then the
// target choice over the objects the frame scans.
void CheckPendingMisses(PlaySession& s);
// `startIndex` is the frame's start (NextObject); the scan runs from 20 objects earlier up to
// the top of a frame `height` rows high.
void ChoosePendingNotes(PlaySession& s, int32_t startIndex, int32_t height, float hiSpeed);

// Once every object has passed, for a play that waits for its last judgements: the miss check,
// then every note that no frame can make pending any more (40 units or more behind the play) is
// a Poor as well. So the wait ends whether or not frames are drawn.
void JudgeUnreachableNotes(PlaySession& s);
// Whether every note that is ever judged (not channels 17 and 27) has been.
bool AllNotesJudged(const PlaySession& s);

} // namespace zeltra
