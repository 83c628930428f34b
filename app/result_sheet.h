#pragma once
// What the result view shows after a play the user played, as texts: the judgement counts, the
// grade and lamp, and each figure beside the best kept before this play, with the difference.
// Plain values, so the texts are checked without a window.

#include "app/string_table.h"
#include "engine/play_outcome.h"
#include "scores/score_store.h"

#include <optional>
#include <string>
#include <vector>

namespace zeltra {

// The result texts (1480-1499).
enum ResultStringId : int {
    kResultHeading = 1480,
    kResultNewRecord = 1481,
    kResultLampFailed = 1482, // then CLEAR, FULL COMBO, PERFECT and MAX, in ClearLamp's order
    kResultExScore = 1487,
    kResultRate = 1488,
    kResultMaxCombo = 1489,
    kResultMissCount = 1490,
    kResultEarly = 1491,
    kResultLate = 1492,
    kResultGauge = 1493,
    kResultBest = 1494,
    kResultFirstPlay = 1495,
    kResultCloseHint = 1496,
    kResultNotKept = 1497,     // %1: the database's reason
    kResultStoreBroken = 1498, // %1: the database's reason
    kResultLamp = 1499,
};

// Whether a figure came out better or worse than the best before.
enum class Trend { None, Better, Worse };

struct ResultRow {
    std::string label;
    std::string value;
    std::string best = {};       // empty without a best before
    std::string difference = {}; // "+12", "−3", "±0"; empty without a best before
    Trend trend = Trend::None;
};

struct ResultSheet {
    std::string heading;
    std::string chartLine; // "[genre] title / artist"
    std::string grade;     // "AAA" to "F"
    std::string bestGrade; // the grade of the best EX score before, empty without one
    std::string lamp;      // CLEAR, FAILED, FULL COMBO, PERFECT or MAX
    ClearLamp lampKind = ClearLamp::Failed;
    std::string newRecord; // "NEW RECORD" when the EX score beat the best before, else empty
    std::vector<ResultRow> judgements; // fGreat to Poor, then early and late
    std::vector<ResultRow> figures;    // lamp, EX score, rate, max combo, miss count
    std::string bestHeading;
    std::string note;  // a first play says so
    std::string error; // what the score database could not do, once
    std::string gaugeHeading;
    std::string hint;
    int32_t sides = kSidePlayer1;
    std::array<std::array<float, kGaugeGraphPoints>, 2> gauge{};
};

// `kept`: what the score store made of the play, or nothing when there is no store. `error`:
// the text to show about the store, empty for none.
ResultSheet MakeResultSheet(const PlayOutcome& play, const std::optional<RecordOutcome>& kept,
                            const std::string& error, UiLanguage language);

// The lamp and grade of a play or a best, by the score database's rules.
ClearLamp LampOfPlay(const PlayFigures& figures);
std::string GradeOfScore(int32_t exScore, int32_t totalNotes);

// "87.65%": the EX score against the max (2 x notes).
std::string RateText(int32_t exScore, int32_t totalNotes);
// "+12", "−3" (a minus sign), "±0".
std::string DifferenceText(int64_t difference);

// The text of string `id`, with "%1" replaced by `argument`.
std::string ResultText(int id, UiLanguage language, const std::string& argument = {});

} // namespace zeltra
