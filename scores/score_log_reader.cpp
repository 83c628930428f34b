/*
 * Reads a text score log back into entries, one line at a time, with a step that says which line
 * must come next. An entry runs from its *BMS line through the chart's info, the options and the
 * figures of two players to a line of dashes, and is handed over only when that last line is
 * reached. A line that does not fit is reported with its number and costs its own entry alone,
 * since the next *BMS line starts afresh.
 */
#include "scores/score_log_reader.h"

#include "chart/text_decode.h"

#include <charconv>
#include <cstdlib>
#include <optional>

namespace zeltra {

namespace {

// Keeps empty parts, so n separators give n + 1 parts and even an empty text gives one, which
// makes back() on the result valid. The parts are views into the text, which must outlive them.
std::vector<std::string_view> Split(std::string_view text, char separator) {
    std::vector<std::string_view> parts;
    size_t from = 0;
    for (size_t at; (at = text.find(separator, from)) != std::string_view::npos; from = at + 1)
        parts.push_back(text.substr(from, at - from));
    parts.push_back(text.substr(from));
    return parts;
}

// The whole text must be one number: 12x, +5, a leading space and values beyond 32 bits are
// refused, while a minus sign is accepted.
std::optional<int32_t> Whole(std::string_view text) {
    int32_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size() || text.empty())
        return std::nullopt;
    return value;
}

std::optional<double> Decimal(std::string_view text) {
    double value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size() || text.empty())
        return std::nullopt;
    return value;
}

// "  J-Pts: 123.4pts" and the like: the number between `prefix` and "pts".
std::optional<double> Figure(std::string_view line, std::string_view prefix) {
    if (!line.starts_with(prefix) || !line.ends_with("pts"))
        return std::nullopt;
    // The 3 is the length of "pts". The subtraction cannot go below zero: the prefixes passed in
    // end in a space, so prefix and "pts" cannot overlap.
    return Decimal(line.substr(prefix.size(), line.size() - prefix.size() - 3));
}

// "1P - fGreat 1 Great 2 Good 3 Bad 4 Poor 5".
bool ReadCounts(std::string_view line, int player, ScoreLogPlayer& out) {
    const std::string head = std::to_string(player) + "P - fGreat ";
    if (!line.starts_with(head))
        return false;
    // Numbers stand at even places and their names at odd ones, nine words in all. A double space
    // makes an empty word, and the line is refused.
    const std::vector<std::string_view> words = Split(line.substr(head.size()), ' ');
    if (words.size() != 9 || words[1] != "Great" || words[3] != "Good" || words[5] != "Bad" ||
        words[7] != "Poor")
        return false;
    const auto a = Whole(words[0]), b = Whole(words[2]), c = Whole(words[4]), d = Whole(words[6]),
               e = Whole(words[8]);
    if (!a || !b || !c || !d || !e || *a < 0 || *b < 0 || *c < 0 || *d < 0 || *e < 0)
        return false;
    out.fGreat = *a;
    out.great = *b;
    out.good = *c;
    out.bad = *d;
    out.poor = *e;
    return true;
}

// "*INF " genre TAB title TAB artist TAB level TAB rank TAB bpm TAB notes1 TAB notes2. A tab in
// the title is taken as the title's own.
bool ReadInfo(std::string_view rest, ScoreLogEntry& entry) {
    const std::vector<std::string_view> fields = Split(rest, '\t');
    if (fields.size() < 8)
        return false;
    // The fields after the title are counted from the end, so extra tabs fall to the title: with 9
    // fields the title is fields 1 and 2, the artist 3 and the level 4.
    const size_t n = fields.size();
    const auto level = Whole(fields[n - 5]), rank = Whole(fields[n - 4]);
    const auto notes1 = Whole(fields[n - 2]), notes2 = Whole(fields[n - 1]);
    // The bpm has to read as a number too, though it is not kept.
    if (!level || !rank || !Decimal(fields[n - 3]) || !notes1 || !notes2)
        return false;
    entry.genre = fields[0];
    entry.title.clear();
    for (size_t k = 1; k + 6 < n; ++k)
        entry.title += (k > 1 ? "\t" : "") + std::string(fields[k]);
    entry.artist = fields[n - 6];
    entry.playLevel = *level;
    entry.rank = *rank;
    entry.totalNotes = {*notes1, *notes2};
    return true;
}

} // namespace

ScoreLogReading ReadScoreLog(std::string_view bytes) {
    // Must live until the function ends, because the lines are views into it.
    const std::string text = DecodeToUtf8(bytes);
    ScoreLogReading reading;
    std::vector<std::string_view> lines = Split(text, '\n');
    // The last line break ends the last line; nothing follows it.
    if (lines.back().empty())
        lines.pop_back();
    // What the entry under way has read, in the log's order.
    enum class Step { None, Info, Options, JPts1, Pts1, Ex1, Counts2, JPts2, Pts2, Ex2, Dashes };
    Step step = Step::None;
    ScoreLogEntry entry;
    // After a line that does not read, the rest of its entry is passed over.
    bool skipping = false;
    auto drop = [&](int line, std::string reason) {
        reading.problems.push_back({line, std::move(reason)});
        step = Step::None;
        skipping = true;
    };
    for (size_t k = 0; k < lines.size(); ++k) {
        std::string_view line = lines[k];
        if (line.ends_with('\r'))
            line.remove_suffix(1);
        const int number = int(k) + 1;
        if (line.starts_with("*BMS ")) {
            skipping = false;
            // A finished or dropped entry has set step back to None, so only one still under way
            // is reported, under the line it began on.
            if (step != Step::None)
                reading.problems.push_back({entry.line, "the entry ends before its results"});
            entry = ScoreLogEntry{};
            entry.line = number;
            const auto id = Whole(line.substr(5));
            if (!id) {
                drop(number, "the BMS-ID does not read");
                continue;
            }
            entry.bmsId = *id;
            step = Step::Info;
            continue;
        }
        if (step == Step::None) {
            // Between entries: only blank lines and the dashes belong there.
            if (line == "----------------")
                skipping = false;
            else if (!line.empty() && !skipping)
                reading.problems.push_back({number, "a line outside any entry"});
            continue;
        }
        // Depends on the order of Step: Counts2 to Ex2 belong to the second player, while Dashes
        // comes after them and belongs to neither.
        const int player = step >= Step::Counts2 && step != Step::Dashes ? 1 : 0;
        ScoreLogPlayer& p = entry.players[size_t(player)];
        switch (step) {
        case Step::Info:
            if (!line.starts_with("*INF ") || !ReadInfo(line.substr(5), entry))
                drop(number, "the *INF line does not read");
            else
                step = Step::Options;
            break;
        case Step::Options:
            // *OPT and *VAL bind the result to the chart; they may be missing when out of range.
            if (line.starts_with("*OPT ") || line.starts_with("*VAL "))
                break;
            // Any other line must already be the first player's counts. player is 0 here, so the
            // shared code below looks for "1P" and moves on to JPts1.
            [[fallthrough]];
        case Step::Counts2:
            if (ReadCounts(line, player + 1, p))
                step = step == Step::Counts2 ? Step::JPts2 : Step::JPts1;
            else
                drop(number, "the " + std::to_string(player + 1) + "P counts do not read");
            break;
        case Step::JPts1:
        case Step::JPts2:
            if (const auto value = Figure(line, "  J-Pts: ")) {
                p.judgePoints = *value;
                step = step == Step::JPts1 ? Step::Pts1 : Step::Pts2;
            } else {
                drop(number, "the J-Pts line does not read");
            }
            break;
        case Step::Pts1:
        case Step::Pts2:
            if (const auto value = Figure(line, "  Pts: ")) {
                p.points = *value;
                step = step == Step::Pts1 ? Step::Ex1 : Step::Ex2;
            } else {
                drop(number, "the Pts line does not read");
            }
            break;
        case Step::Ex1:
        case Step::Ex2:
            // The figure must read as a number, but it is only checked and not stored.
            if (!Figure(line, "  Ex-Pts: "))
                drop(number, "the Ex-Pts line does not read");
            else
                step = step == Step::Ex1 ? Step::Counts2 : Step::Dashes;
            break;
        case Step::Dashes:
            if (line == "----------------") {
                reading.entries.push_back(entry);
                step = Step::None;
            } else {
                drop(number, "the entry's dashed line is missing");
            }
            break;
        case Step::None:
            break;
        }
    }
    if (step != Step::None)
        reading.problems.push_back({entry.line, "the entry is cut short"});
    return reading;
}

} // namespace zeltra
