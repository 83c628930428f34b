#include "cli/score_import.h"

#include "base/regular_file.h"
#include "chart/chart_loader.h"
#include "engine/long_note_play.h"
#include "playlist/file_search.h"
#include "scores/chart_identity.h"
#include "scores/clear_lamp.h"
#include "scores/score_log_reader.h"

#include <map>
#include <memory>
#include <set>
#include <tuple>

namespace zeltra::cli {

namespace {

// What a score log entry tells of its chart.
using ChartKey = std::tuple<int32_t, std::string, std::string, int32_t, int32_t>;

struct KnownChart {
    std::string path;
    ChartIdentity identity;
    int32_t longNoteMode = kLongNoteModeLn;
};

// Every chart under `folder`, read once, by its key.
std::map<ChartKey, std::vector<KnownChart>> ChartsUnder(const std::string& folder) {
    std::vector<std::string> found;
    SearchFilesRecursive(folder.ends_with('/') ? folder : folder + "/", kScoreChartPatterns, found);
    std::map<ChartKey, std::vector<KnownChart>> charts;
    Log quiet;
    NullChartResources devices;
    for (const std::string& path : found) {
        const std::optional<std::string> bytes = ReadFileBytes(path);
        if (!bytes)
            continue;
        auto chart = std::make_unique<Chart>();
        ChartLoadContext context{*chart, quiet, devices};
        // A chart with random branches is read as a play list reads it: the first of each.
        context.options.Random = RandomChoice::Fixed(1);
        if (LoadChartBytes(context, path, *bytes) < 0)
            continue;
        // The log counts the notes as the play's long-note mode did; a chart's #LNMODE wins over
        // the player's choice, which the log does not keep (LN by default).
        const int32_t mode =
            chart->LongNoteModeWritten ? chart->LongNoteModeWritten : kLongNoteModeLn;
        const auto notes = NotesCountedBy(*chart, mode).TotalNotes;
        const ChartKey key{chart->BmsId, chart->header.Title, chart->header.Artist, notes[0],
                           notes[1]};
        std::vector<KnownChart>& same = charts[key];
        const ChartIdentity identity = IdentityOfBytes(*bytes);
        // The same bytes twice (a copy) are one chart.
        bool copy = false;
        for (const KnownChart& known : same)
            copy = copy || known.identity == identity;
        if (!copy)
            same.push_back({path, identity, mode});
    }
    return charts;
}

// One play's figures, summed over the sides the log has counts for. The log keeps neither the
// gauge nor the combo: the lamp is only what the counts prove, the combo only a full one.
PlayFigures FiguresOf(const ScoreLogEntry& entry, int32_t& sides) {
    sides = 0;
    for (size_t p = 0; p < 2; ++p)
        if (entry.players[p].JudgedCount() > 0)
            sides |= 1 << p;
    if (sides == 0)
        sides = entry.totalNotes[1] > 0 && entry.totalNotes[0] == 0 ? 2 : 1;
    PlayFigures play;
    for (size_t p = 0; p < 2; ++p) {
        if (!(sides & (1 << p)))
            continue;
        const ScoreLogPlayer& counts = entry.players[p];
        play.fGreat += counts.fGreat;
        play.great += counts.great;
        play.good += counts.good;
        play.bad += counts.bad;
        play.poor += counts.poor;
        play.points += counts.points;
        play.judgePoints += counts.judgePoints;
        play.totalNotes += entry.totalNotes[p];
    }
    play.cleared = false;
    if (LampOf(play) >= ClearLamp::FullCombo)
        play.maxCombo = play.totalNotes;
    return play;
}

} // namespace

ImportCount ImportScoreLog(const std::string& logText, const std::string& chartFolder,
                           ScoreDatabase& database, int64_t now, std::FILE* report) {
    ImportCount count;
    const ScoreLogReading reading = ReadScoreLog(logText);
    for (const ScoreLogProblem& problem : reading.problems)
        std::fprintf(report, "zeltra-cli: score log line %d: %s\n", problem.line,
                     problem.reason.c_str());
    count.unreadLines = int(reading.problems.size());

    const std::map<ChartKey, std::vector<KnownChart>> charts = ChartsUnder(chartFolder);
    std::set<std::string> played;
    for (const ScoreLogEntry& entry : reading.entries) {
        const ChartKey key{entry.bmsId, entry.title, entry.artist, entry.totalNotes[0],
                           entry.totalNotes[1]};
        const auto match = charts.find(key);
        if (match == charts.end() || match->second.size() != 1) {
            const size_t many = match == charts.end() ? 0 : match->second.size();
            std::string why = many == 0 ? "no chart under the folder has its BMS-ID, title, "
                                          "artist and note counts"
                                        : std::to_string(many) + " charts match it:";
            if (many > 0)
                for (const KnownChart& chart : match->second)
                    why += " " + chart.path;
            std::fprintf(report, "zeltra-cli: skipped the play of '%s' (score log line %d): %s\n",
                         entry.title.c_str(), entry.line, why.c_str());
            ++count.skipped;
            continue;
        }
        const KnownChart& chart = match->second.front();
        PlayMode mode;
        mode.longNoteMode = chart.longNoteMode;
        mode.judgeInMs = false;
        const PlayFigures play = FiguresOf(entry, mode.sides);
        const RecordOutcome outcome = database.Record(chart.identity, mode, play, now);
        if (!outcome.error.empty()) {
            std::fprintf(report, "zeltra-cli: the play of '%s' (score log line %d): %s\n",
                         entry.title.c_str(), entry.line, outcome.error.c_str());
            ++count.failedWrites;
            continue;
        }
        if (const auto stamp = StampOfFile(chart.path))
            (void)database.RememberFile(*stamp, chart.identity);
        ++count.plays;
        played.insert(chart.identity.sha256);
    }
    count.charts = int(played.size());
    return count;
}

} // namespace zeltra::cli
