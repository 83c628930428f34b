/*
 * Turns a play's judgement counts into a lamp, an EX score into a grade, and both into names; the
 * name tables are indexed by enum value, so their order must follow the enums.
 */
#include "scores/clear_lamp.h"

#include <array>
#include <cstdint>

namespace zeltra {

ClearLamp LampOf(const PlayFigures& p) {
    if (p.totalNotes <= 0)
        return ClearLamp::NoPlay;
    // A play broken off after 400 of 500 notes fails this sum, so it gets only Clear or Failed,
    // even without a miss.
    const bool allJudged = p.fGreat + p.great + p.good + p.bad + p.poor == p.totalNotes;
    if (allJudged && p.fGreat == p.totalNotes)
        return ClearLamp::Max;
    if (allJudged && p.good + p.bad + p.poor == 0)
        return ClearLamp::Perfect;
    if (allJudged && p.bad + p.poor == 0)
        return ClearLamp::FullCombo;
    return p.cleared ? ClearLamp::Clear : ClearLamp::Failed;
}

Grade GradeOf(int32_t exScore, int32_t totalNotes) {
    // exScore / (2 x notes) >= k / 9, kept in whole numbers: 9 x exScore >= 2k x notes.
    const int64_t ninths = 9 * int64_t(exScore);
    const int64_t max = 2 * int64_t(totalNotes);
    // With 500 notes and EX 800, ninths is 7200 and max 1000: 8 x 1000 is too much, 7 x 1000 fits,
    // and Grade 6 is AA.
    for (int k = 8; k >= 2; --k)
        if (max > 0 && ninths >= k * max)
            return static_cast<Grade>(k - 1);
    return Grade::F;
}

namespace {

constexpr std::array<std::string_view, 8> kGradeNames = {"F", "E", "D", "C", "B", "A", "AA", "AAA"};
constexpr std::array<std::string_view, 6> kLampNames = {"no-play",    "failed",  "clear",
                                                        "full-combo", "perfect", "max"};

} // namespace

std::string_view GradeName(Grade grade) {
    return kGradeNames[static_cast<size_t>(grade)];
}

std::string_view LampName(ClearLamp lamp) {
    return kLampNames[static_cast<size_t>(lamp)];
}

std::optional<ClearLamp> LampFromName(std::string_view name) {
    for (size_t k = 0; k < kLampNames.size(); ++k)
        if (kLampNames[k] == name)
            return static_cast<ClearLamp>(k);
    return std::nullopt;
}

} // namespace zeltra
