/*
 * Converts the figures of a finished play, and the best score kept before it, into the texts and
 * trends of a result sheet. MakeResultSheet fills the sheet from top to bottom; the small helpers
 * format one value, its difference from the best and whether that is a gain. Without a best
 * before, the comparison texts stay empty and the trends stay None. Labels come from the string
 * table in the chosen language, while the five judgement names are fixed.
 */
#include "app/result_sheet.h"

#include "engine/score_report.h"
#include "scores/clear_lamp.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace zeltra {

namespace {

// Each note is worth at most 2, so 1500 points over 1000 notes give 75.0. A chart without notes
// gives 0 instead of dividing by zero.
double Rate(int32_t exScore, int32_t totalNotes) {
    return totalNotes > 0 ? 100.0 * exScore / (2.0 * totalNotes) : 0.0;
}

std::string RateDifferenceText(double difference) {
    char text[32];
    // Hundredths, as the rate is shown; what rounds to nothing is no change.
    const long hundredths = std::lround(difference * 100);
    if (hundredths == 0)
        return "±0.00%";
    // The sign is added separately, so the number is printed without one: a difference of -1.236
    // becomes -124 hundredths, then "1.24%" behind a minus sign.
    std::snprintf(text, sizeof text, "%.2f%%", std::labs(hundredths) / 100.0);
    return (hundredths > 0 ? "+" : "\u2212") + std::string(text);
}

Trend TrendOf(int64_t difference, bool lowerIsBetter) {
    if (difference == 0)
        return Trend::None;
    // The inequality flips the verdict when lower is better: a miss count that fell by 3 gives
    // false != true, hence Better.
    return (difference > 0) != lowerIsBetter ? Trend::Better : Trend::Worse;
}

std::string LampText(ClearLamp lamp, UiLanguage language) {
    if (lamp == ClearLamp::NoPlay)
        return {};
    // Counts on the lamp texts having consecutive ids in the order of ClearLamp: Failed gives
    // 1482, the next lamp 1483. NoPlay has no text and must not get here.
    return ResultText(
        kResultLampFailed + static_cast<int>(lamp) - static_cast<int>(ClearLamp::Failed), language);
}

// bestValue is ignored when best is null, so callers pass 0 then. The values are 64-bit, so
// subtracting two 32-bit counts cannot overflow.
ResultRow Counted(int id, UiLanguage language, int64_t value, const BestScore* best,
                  int64_t bestValue, bool lowerIsBetter = false) {
    ResultRow row{ResultText(id, language), std::to_string(value)};
    if (!best)
        return row;
    row.best = std::to_string(bestValue);
    row.difference = DifferenceText(value - bestValue);
    row.trend = TrendOf(value - bestValue, lowerIsBetter);
    return row;
}

} // namespace

std::string ResultText(int id, UiLanguage language, const std::string& argument) {
    // An id without a string gives an empty text. Only the first "%1" is replaced, and with the
    // default argument it is simply removed.
    std::string text = LoadResString(id, language).value_or(std::string());
    if (const size_t at = text.find("%1"); at != std::string::npos)
        text.replace(at, 2, argument);
    return text;
}

ClearLamp LampOfPlay(const PlayFigures& figures) {
    return LampOf(figures);
}

std::string GradeOfScore(int32_t exScore, int32_t totalNotes) {
    return std::string(GradeName(GradeOf(exScore, totalNotes)));
}

std::string RateText(int32_t exScore, int32_t totalNotes) {
    char text[32];
    std::snprintf(text, sizeof text, "%.2f%%", Rate(exScore, totalNotes));
    return text;
}

std::string DifferenceText(int64_t difference) {
    if (difference == 0)
        return "±0";
    return (difference > 0 ? "+" : "\u2212") +
           std::to_string(difference > 0 ? difference : -difference);
}

ResultSheet MakeResultSheet(const PlayOutcome& play, const std::optional<RecordOutcome>& kept,
                            const std::string& error, UiLanguage language) {
    const PlayFigures& f = play.figures;
    // Points into `kept`, so it is valid only during this call. It is null both without a store
    // and on a first play.
    const BestScore* best = kept && kept->before ? &*kept->before : nullptr;
    ResultSheet sheet;
    sheet.heading = ResultText(kResultHeading, language);
    sheet.chartLine = PlayCaptionText(play.header);
    sheet.grade = GradeOfScore(f.ExScore(), f.totalNotes);
    sheet.lampKind = LampOfPlay(f);
    sheet.lamp = LampText(sheet.lampKind, language);
    // Equalling the best is no record, and a first play has nothing to beat.
    if (best && f.ExScore() > best->exScore)
        sheet.newRecord = ResultText(kResultNewRecord, language);

    // The result view colours rows by position and sets the rows from index 5 on apart, so these
    // five must come first and in this order.
    const std::pair<const char*, int32_t> counts[] = {{"fGreat", f.fGreat},
                                                      {"Great", f.great},
                                                      {"Good", f.good},
                                                      {"Bad", f.bad},
                                                      {"Poor", f.poor}};
    for (const auto& [name, count] : counts)
        sheet.judgements.push_back({name, std::to_string(count)});
    sheet.judgements.push_back({ResultText(kResultEarly, language), std::to_string(f.fast)});
    sheet.judgements.push_back({ResultText(kResultLate, language), std::to_string(f.slow)});

    ResultRow lamp{ResultText(kResultLamp, language), sheet.lamp};
    if (best) {
        lamp.best = LampText(best->lamp, language);
        // Lamps are compared by their enum order, where a later one is the better.
        lamp.trend = sheet.lampKind > best->lamp   ? Trend::Better
                     : sheet.lampKind < best->lamp ? Trend::Worse
                                                   : Trend::None;
    }
    sheet.figures.push_back(lamp);
    sheet.figures.push_back(
        Counted(kResultExScore, language, f.ExScore(), best, best ? best->exScore : 0));
    ResultRow rate{ResultText(kResultRate, language), RateText(f.ExScore(), f.totalNotes)};
    if (best) {
        // Each rate uses its own note count, and the unrounded rates are subtracted, so the
        // difference can deviate by a hundredth from that of the two texts shown.
        const double difference =
            Rate(f.ExScore(), f.totalNotes) - Rate(best->exScore, best->totalNotes);
        rate.best = RateText(best->exScore, best->totalNotes);
        rate.difference = RateDifferenceText(difference);
        // Judged on the same rounded hundredths as the text, so "±0.00%" never carries a better or
        // worse colour.
        rate.trend = TrendOf(std::lround(difference * 100), false);
    }
    sheet.figures.push_back(rate);
    sheet.figures.push_back(
        Counted(kResultMaxCombo, language, f.maxCombo, best, best ? best->maxCombo : 0));
    sheet.figures.push_back(
        Counted(kResultMissCount, language, f.Misses(), best, best ? best->fewestMisses : 0, true));
    if (best) {
        sheet.bestHeading = ResultText(kResultBest, language);
        sheet.bestGrade = GradeOfScore(best->exScore, best->totalNotes);
    } else if (kept && error.empty()) {
        // Said only when the store took the play without an error; otherwise the lack of a best
        // does not prove a first play.
        sheet.note = ResultText(kResultFirstPlay, language);
    }
    sheet.error = error;
    sheet.gaugeHeading = ResultText(kResultGauge, language);
    sheet.hint = ResultText(kResultCloseHint, language);
    sheet.sides = play.mode.sides;
    sheet.gauge = play.gauge;
    return sheet;
}

} // namespace zeltra
