#pragma once
// What the score database keeps and hands out, as plain values: the chart's identity, the mode
// it was played in, one play's figures, and the best figures kept per chart and mode.

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace zeltra {

// A chart by its bytes, so that a moved or renamed chart keeps its scores. Lower-case hex.
struct ChartIdentity {
    std::string sha256; // 64 digits
    std::string md5;    // 32 digits, to match other players' data
    bool operator==(const ChartIdentity&) const = default;
};

// What makes two plays of one chart comparable.
struct PlayMode {
    int32_t longNoteMode = 1; // kLongNoteModeLn, Cn or Hcn in force for the play
    bool judgeInMs = false;   // the judgement windows: classic units or ms
    int32_t sides = 1;        // bit 0 player 1 played, bit 1 player 2 played
    bool operator==(const PlayMode&) const = default;
};

// In rising order, so that a better lamp compares greater.
enum class ClearLamp : int32_t { NoPlay = 0, Failed, Clear, FullCombo, Perfect, Max };

// One finished play (summed over the sides played).
struct PlayFigures {
    int32_t fGreat = 0, great = 0, good = 0, bad = 0, poor = 0;
    int32_t fast = 0, slow = 0;
    int32_t maxCombo = 0;
    int32_t totalNotes = 0; // the notes that can be judged
    double points = 0;      // Pts
    double judgePoints = 0; // J-Pts
    bool cleared = false;   // the gauge ended at or above the clear line
    int32_t ExScore() const { return 2 * fGreat + great; }
    int32_t Misses() const { return bad + poor; }
};

// The best kept for a chart in one mode. Each "best" is taken on its own (the best EX score and
// the fewest misses may come from different plays); the counts are those of the best EX play.
struct BestScore {
    ClearLamp lamp = ClearLamp::NoPlay;
    int32_t exScore = 0;
    double points = 0;
    int32_t maxCombo = 0;
    int32_t fewestMisses = 0;
    int32_t totalNotes = 0;
    PlayFigures bestPlay; // the judgement and early/late counts of the best EX play
    int32_t playCount = 0;
    int32_t clearCount = 0;
    int64_t firstPlayed = 0; // seconds since 1970, UTC
    int64_t lastPlayed = 0;
};

} // namespace zeltra
