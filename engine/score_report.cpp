/*
 * Turns a play's scores, chart header and options into text for the score log, the debug log, the
 * status line and the caption. The functions only read the session, so the figures are those in
 * PlayerScore at the moment of the call and must not have been reset before it. ScoreLogLines adds
 * two check values computed from the same inputs. The small formatters at the top fix how numbers
 * look, so a change to one reaches each line built with it.
 */
#include "engine/score_report.h"

#include "chart/numbers.h"
#include "engine/long_note_play.h"

#include <cmath>
#include <cstdio>

namespace zeltra {

using std::to_string;

// Trailing zeros are dropped and large values switch to an exponent: 130 gives "130", 12345678
// gives "1.234568E+07".
std::string SingleText(float value) {
    char text[32];
    std::snprintf(text, sizeof text, "%.7G", static_cast<double>(value));
    return text;
}

std::string OneDecimal(double value) {
    char text[48];
    std::snprintf(text, sizeof text, "%.1f", value);
    return text;
}

namespace {

// Fifteen significant digits hide binary rounding noise: 0.1 + 0.2 comes out as "0.3".
std::string DoubleText(double value) {
    char text[48];
    std::snprintf(text, sizeof text, "%.15G", value);
    return text;
}

// True is written as -1, not 1.
const char* FlagText(bool on) {
    return on ? "-1" : "0";
}

// Two points per fGreat and one per Great: 100 fGreat and 50 Great make 250.
int32_t ExPts(const PlayerScore& score) {
    return 2 * score.FGreat + score.Great;
}

// %X takes an unsigned value, so a negative one prints as its 32-bit pattern: -1 becomes FFFFFFFF.
std::string Hex(int32_t value) {
    char text[16];
    std::snprintf(text, sizeof text, "%X", static_cast<uint32_t>(value));
    return text;
}

} // namespace

// Weighted sums, so that a changed option, chart or result changes the value; the weights
// keep each input apart for ordinary values. Computed in double, then rounded to 32 bits.
std::optional<int32_t> OptionCheckValue(const Chart& chart, const PlayOptions& o) {
    // One bit per option, 0 to 63 together, so the flags stay below the 64 that one step of BmsId
    // adds. Hidden with Accel gives 1 + 8 = 9.
    const int flags = (o.Hidden ? 1 : 0) | (o.Sudden ? 2 : 0) | (o.Stealth ? 4 : 0) |
                      (o.Accel ? 8 : 0) | (o.Nazo ? 16 : 0) | (o.Reverse ? 32 : 0);
    // With BmsId 1, tempo 130, both speeds 1 and flags 9 this is 64 + 2080 + 1024 + 4096 + 9 =
    // 7273, logged as 1C69.
    const double value = chart.BmsId * 64.0 + double(chart.header.Bpm) * 16.0 +
                         double(o.HiSpeed) * 1024.0 + double(o.RealHiSpeed) * 4096.0 + flags;
    return ToWhole32(value);
}

std::optional<int32_t> PlayerCheckValue(const Chart& chart, const PlayerScore& score,
                                        size_t player) {
    // Rounding to whole tenths first keeps the float's error out of the sum: 123.4 counts as 1234.
    // With 500 notes, level 5 and tempo 130 the value is 8638 + 65500 + 5155 + 2210 = 81503. The
    // notes are the chart's own total, not the count of the play's long-note mode.
    const double jpts10 = RoundHalfEven(double(score.JPts) * 10.0);
    const double value = jpts10 * 7.0 + chart.TotalNotes[player] * 131.0 +
                         chart.header.PlayLevel * 1031.0 + double(chart.header.Bpm) * 17.0;
    return ToWhole32(value);
}

std::vector<std::string> ScoreLogLines(const PlaySession& s) {
    const Chart& chart = s.chart;
    const ChartSummary& h = chart.header;
    const PlayOptions& o = s.options;
    // The notes as this play's long-note mode counts them (CN: each long note twice).
    const std::array<int32_t, 2> notes = NotesCountedBy(chart, PlayLongNoteMode(s)).TotalNotes;
    std::vector<std::string> lines;
    lines.push_back("*BMS " + to_string(chart.BmsId));
    // Tabs separate these fields, since genre, title and artist are free text that may hold spaces
    // and commas.
    lines.push_back("*INF " + h.Genre + "\t" + h.Title + "\t" + h.Artist + "\t" +
                    to_string(h.PlayLevel) + "\t" + to_string(h.Rank) + "\t" + SingleText(h.Bpm) +
                    "\t" + to_string(notes[0]) + "\t" + to_string(notes[1]));
    // A check value that does not fit 32 bits leaves its line out.
    if (const auto check = OptionCheckValue(chart, o))
        lines.push_back("*OPT " + Hex(*check) + "," + to_string(ToWhole32Clamped(o.HiSpeed)) + "," +
                        to_string(ToWhole32Clamped(o.RealHiSpeed)) + "," + FlagText(o.Hidden) +
                        "," + FlagText(o.Sudden) + "," + FlagText(o.Stealth) + "," +
                        FlagText(o.Accel) + "," + FlagText(o.Reverse) + "," + FlagText(o.Nazo));
    const auto first = PlayerCheckValue(chart, s.scores[0], 0);
    const auto second = PlayerCheckValue(chart, s.scores[1], 1);
    const bool both = h.Player == 2 || h.Player == 4;
    // When both sides count, one missing value drops the whole line. The second value is
    // dereferenced only if both is true, and the condition has then made sure it exists.
    if (first && (!both || second))
        lines.push_back("*VAL " + to_string(*first) + (both ? "," + to_string(*second) : ""));
    // Both players get a block, even when the chart has notes for one side only.
    for (size_t p = 0; p < 2; ++p) {
        const PlayerScore& score = s.scores[p];
        lines.push_back(to_string(p + 1) + "P - fGreat " + to_string(score.FGreat) + " Great " +
                        to_string(score.Great) + " Good " + to_string(score.Good) + " Bad " +
                        to_string(score.Bad) + " Poor " + to_string(score.Poor));
        lines.push_back("  J-Pts: " + OneDecimal(score.JPts) + "pts");
        // Cut to a whole number and clamped to 32 bits here, while ResultLogLines prints the same
        // score with its fraction.
        lines.push_back("  Pts: " + to_string(ToWhole32Clamped(score.Pts)) + "pts");
        lines.push_back("  Ex-Pts: " + to_string(ExPts(score)) + "pts");
    }
    lines.push_back("----------------");
    lines.push_back("");
    return lines;
}

std::vector<std::string> ResultLogLines(const PlaySession& s) {
    std::vector<std::string> lines{"----------------"};
    for (size_t p = 0; p < 2; ++p) {
        const PlayerScore& score = s.scores[p];
        lines.push_back(to_string(p + 1) + "P -");
        lines.push_back("  J-Pts: " + OneDecimal(score.JPts) + "pts");
        lines.push_back("  Pts: " + DoubleText(score.Pts) + "pts");
        lines.push_back("  Ex-Pts: " + to_string(ExPts(score)) + "pts");
        lines.push_back("    fGreat " + to_string(score.FGreat) + " Great " +
                        to_string(score.Great) + " Good " + to_string(score.Good) + " Bad " +
                        to_string(score.Bad) + " Poor " + to_string(score.Poor));
    }
    lines.push_back("----------------");
    return lines;
}

std::string ResultStatusText(const PlaySession& s) {
    // The cast makes the addition run in double, so the sum is not rounded to a float before it is
    // formatted.
    std::string text = "J-Pts: " + OneDecimal(double(s.scores[0].JPts) + s.scores[1].JPts) + "pts";
    // A play of fGreats and misses alone has no early or late to tell.
    const int32_t fast = s.scores[0].Fast + s.scores[1].Fast;
    const int32_t slow = s.scores[0].Slow + s.scores[1].Slow;
    if (fast != 0 || slow != 0)
        text += "  FAST " + to_string(fast) + " SLOW " + to_string(slow);
    return text;
}

std::string PlayCaptionText(const ChartSummary& h) {
    return "[" + h.Genre + "] " + h.Title + " / " + h.Artist;
}

std::string ResultCaptionText(const PlaySession& s) {
    std::string text = PlayCaptionText(s.chart.header);
    // The first player listed follows the caption after " - ", a second one after " / ". If only
    // player 2 has notes, its counts still start with " - ".
    const char* separator = " - ";
    for (size_t p = 0; p < s.scores.size(); ++p) {
        if (s.chart.TotalNotes[p] == 0)
            continue;
        const PlayerScore& c = s.scores[p];
        text += separator + to_string(p + 1) + "P fGreat " + to_string(c.FGreat) + " Great " +
                to_string(c.Great) + " Good " + to_string(c.Good) + " Bad " + to_string(c.Bad) +
                " Poor " + to_string(c.Poor);
        separator = " / ";
    }
    return text;
}

} // namespace zeltra
