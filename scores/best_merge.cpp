/*
 * Folds a finished play into the best kept so far and returns the result as a new value, leaving
 * its input as it was and saving nothing itself.
 */
#include "scores/best_merge.h"

#include "scores/clear_lamp.h"

#include <algorithm>

namespace zeltra {

BestScore MergePlay(const std::optional<BestScore>& before, const PlayFigures& play, int64_t now) {
    const ClearLamp lamp = LampOf(play);
    // Relies on the lamps being ordered from worst to best, as does the max taken of them below.
    const int32_t clear = lamp >= ClearLamp::Clear ? 1 : 0;
    if (!before) {
        BestScore first;
        first.lamp = lamp;
        first.exScore = play.ExScore();
        first.points = play.points;
        first.maxCombo = play.maxCombo;
        first.fewestMisses = play.Misses();
        first.totalNotes = play.totalNotes;
        first.bestPlay = play;
        first.playCount = 1;
        first.clearCount = clear;
        first.firstPlayed = now;
        first.lastPlayed = now;
        return first;
    }
    BestScore after = *before;
    after.lamp = std::max(before->lamp, lamp);
    // Strictly greater, and both fields change together: exScore must stay the EX score of
    // bestPlay.
    if (play.ExScore() > before->exScore) {
        after.exScore = play.ExScore();
        after.bestPlay = play;
    }
    after.points = std::max(before->points, play.points);
    after.maxCombo = std::max(before->maxCombo, play.maxCombo);
    after.fewestMisses = std::min(before->fewestMisses, play.Misses());
    after.totalNotes = play.totalNotes;
    after.playCount = before->playCount + 1;
    after.clearCount = before->clearCount + clear;
    after.lastPlayed = now;
    return after;
}

} // namespace zeltra
