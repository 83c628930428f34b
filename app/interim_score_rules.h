#pragma once
// Stand-ins for the score database's lamp and grade rules and its chart identity, until that
// code is in: the result view calls them as interim::LampOf, interim::GradeOf and
// interim::IdentityOfBytes, and drops the namespace (and this file) for the database's own.

#include "scores/score_types.h"

#include <string>
#include <string_view>

namespace zeltra::interim {

inline ClearLamp LampOf(const PlayFigures& f) {
    const bool allJudged = f.fGreat + f.great + f.good + f.bad + f.poor >= f.totalNotes;
    if (f.totalNotes > 0 && allJudged && f.Misses() == 0) {
        if (f.fGreat == f.totalNotes)
            return ClearLamp::Max;
        if (f.good == 0)
            return ClearLamp::Perfect;
        return ClearLamp::FullCombo;
    }
    return f.cleared ? ClearLamp::Clear : ClearLamp::Failed;
}

// AAA from 8/9 of the max EX score (2 x notes), then a grade per ninth down to E at 2/9.
inline std::string GradeOf(int32_t exScore, int32_t totalNotes) {
    // By the whole ninths of the max reached.
    static constexpr const char* kGrades[] = {"F", "F", "E", "D", "C", "B", "A", "AA", "AAA"};
    if (totalNotes <= 0)
        return "F";
    // 9 x EX against 2 x notes x ninths, in whole numbers.
    int ninths = 0;
    while (ninths < 8 && int64_t{9} * exScore >= int64_t{2} * totalNotes * (ninths + 1))
        ++ninths;
    return kGrades[ninths];
}

// No digest yet: plays are named by nothing, and a store keeps none of them apart.
inline ChartIdentity IdentityOfBytes(std::string_view) {
    return {};
}

} // namespace zeltra::interim
