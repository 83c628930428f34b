/*
 * Parses the scores command's arguments and runs one of two jobs on the score database: listing
 * the best scores of a chart or folder as one JSON object per line, or recording the plays of an
 * old log. Parsing settles which job runs, since it accepts either a target or a log with its
 * chart folder, but not both. Listing opens the database read-only, while importing opens it to
 * record plays. Results go to stdout and complaints to stderr, so the JSON can be piped on.
 */
#include "cli/scores_command.h"

#include "base/regular_file.h"
#include "chart/chart_summary_reader.h"
#include "cli/json.h"
#include "cli/player_data_folder.h"
#include "cli/score_import.h"
#include "playlist/file_search.h"
#include "scores/clear_lamp.h"

#include <cstdio>
#include <ctime>
#include <filesystem>

namespace zeltra::cli {

namespace fs = std::filesystem;
using std::to_string;

namespace {

// An empty member means the option was not given; ParseArgs and RunScores test for that instead of
// keeping flags.
struct ScoresArgs {
    std::string target;
    std::string db;
    std::string importLog;
    std::string charts;
};

// An option in last place has no value, falls through to the final branch and is refused, as is a
// second target. A repeated option keeps its last value.
bool ParseArgs(const std::vector<std::string>& args, ScoresArgs& out) {
    for (size_t k = 0; k < args.size(); ++k) {
        const std::string& arg = args[k];
        const bool hasValue = k + 1 < args.size();
        if (arg == "--db" && hasValue)
            out.db = args[++k];
        else if (arg == "--import-log" && hasValue)
            out.importLog = args[++k];
        else if (arg == "--charts" && hasValue)
            out.charts = args[++k];
        else if (!arg.starts_with("--") && out.target.empty())
            out.target = arg;
        else
            return false;
    }
    // An import needs --charts and takes no target; a listing needs a target and refuses --charts.
    if (!out.importLog.empty())
        return !out.charts.empty() && out.target.empty();
    return !out.target.empty() && out.charts.empty();
}

std::string ModeBestJson(const ModeBest& entry) {
    const BestScore& b = entry.best;
    // The highest EX score is two per note, widened before doubling: 750 on a chart of 500 notes
    // gives 750 / 1000 = 0.75. A total of zero notes gives a rate of 0 instead of a division by
    // zero.
    const int64_t max = 2 * int64_t(b.totalNotes);
    const double rate = max > 0 ? double(b.exScore) / double(max) : 0.0;
    return "{\"lnMode\":" + to_string(entry.mode.longNoteMode) +
           ",\"judge\":" + JsonString(entry.mode.judgeInMs ? "ms" : "classic") +
           ",\"sides\":" + to_string(entry.mode.sides) +
           ",\"lamp\":" + JsonString(LampName(b.lamp)) + ",\"exScore\":" + to_string(b.exScore) +
           ",\"rate\":" + JsonNumber(rate) +
           ",\"grade\":" + JsonString(GradeName(GradeOf(b.exScore, b.totalNotes))) +
           ",\"points\":" + JsonNumber(b.points) + ",\"maxCombo\":" + to_string(b.maxCombo) +
           ",\"fewestMisses\":" + to_string(b.fewestMisses) +
           ",\"totalNotes\":" + to_string(b.totalNotes) +
           ",\"playCount\":" + to_string(b.playCount) +
           ",\"clearCount\":" + to_string(b.clearCount) +
           ",\"firstPlayed\":" + to_string(b.firstPlayed) +
           ",\"lastPlayed\":" + to_string(b.lastPlayed) + "}";
}

// A target that is not a folder is taken as a single chart file, so a mistyped path ends up in the
// "cannot read" message below. One unreadable chart makes the exit code 1 but does not stop the
// others from being listed.
int ListScores(const std::string& target, ScoreDatabase& db) {
    std::vector<std::string> charts;
    std::error_code ec;
    if (fs::is_directory(target, ec))
        SearchFilesRecursive(target.ends_with('/') ? target : target + "/", kScoreChartPatterns,
                             charts);
    else
        charts.push_back(target);
    int code = 0;
    std::string text;
    for (const std::string& path : charts) {
        // Read-only: a chart not known by its size and time is hashed, and not remembered.
        const std::optional<ChartIdentity> identity = IdentifyChartFile(&db, path, false);
        ChartSummary header;
        if (!identity || !loadBMS(path, header)) {
            std::fprintf(stderr, "zeltra-cli: cannot read chart file '%s'\n", path.c_str());
            code = 1;
            continue;
        }
        text += "{\"path\":" + JsonString(path) + ",\"sha256\":" + JsonString(identity->sha256) +
                ",\"md5\":" + JsonString(identity->md5) + ",\"title\":" + JsonString(header.Title) +
                ",\"scores\":[";
        const std::vector<ModeBest> modes = db.BestOfChart(identity->sha256);
        for (size_t k = 0; k < modes.size(); ++k)
            text += (k ? "," : "") + ModeBestJson(modes[k]);
        text += "]}\n";
    }
    std::fwrite(text.data(), 1, text.size(), stdout);
    return code;
}

// The folder and the log are checked before the database is opened, so a wrong path ends the
// import without touching it.
int ImportLog(const ScoresArgs& args, const fs::path& dbFile) {
    std::error_code ec;
    if (!fs::is_directory(args.charts, ec)) {
        std::fprintf(stderr, "zeltra-cli: '%s' is not a folder\n", args.charts.c_str());
        return 1;
    }
    const std::optional<std::string> log = ReadFileBytes(args.importLog);
    if (!log) {
        std::fprintf(stderr, "zeltra-cli: cannot read score log '%s'\n", args.importLog.c_str());
        return 1;
    }
    ScoreDatabase db(dbFile);
    if (!db.OpenMessage().empty())
        std::fprintf(stderr, "zeltra-cli: %s\n", db.OpenMessage().c_str());
    // A message alone does not stop the import; only a database that did not open does.
    if (!db.IsOpen())
        return 1;
    const ImportCount count =
        ImportScoreLog(*log, args.charts, db, int64_t(std::time(nullptr)), stderr);
    // Failed writes are counted as skipped here: 3 skipped and 2 failed print "5 skipped".
    std::printf("imported %d plays of %d charts, %d skipped\n", count.plays, count.charts,
                count.skipped + count.failedWrites);
    // A failed write outranks unread log lines in the exit code; entries that were merely skipped
    // leave it at 0.
    if (count.failedWrites > 0)
        return 1;
    return count.unreadLines > 0 ? 65 : 0;
}

} // namespace

int RunScores(const std::vector<std::string>& args) {
    ScoresArgs parsed;
    if (!ParseArgs(args, parsed)) {
        std::fputs("usage: zeltra-cli scores CHART|FOLDER [--db FILE]\n"
                   "       zeltra-cli scores --import-log LOG --charts FOLDER [--db FILE]\n",
                   stderr);
        return 64;
    }
    const fs::path dbFile =
        parsed.db.empty() ? PlayerDataFolder() / kScoreDatabaseName : fs::path(parsed.db);
    if (!parsed.importLog.empty())
        return ImportLog(parsed, dbFile);
    ScoreDatabase db(dbFile, ScoreDatabase::Access::ReadOnly);
    // Without a database every chart is listed as never played; a damaged one says so too.
    if (!db.OpenMessage().empty())
        std::fprintf(stderr, "zeltra-cli: %s\n", db.OpenMessage().c_str());
    const int code = ListScores(parsed.target, db);
    // An error from the listing comes first; otherwise an open message turns success into 1, even
    // though the charts were printed.
    return code != 0 || db.OpenMessage().empty() ? code : 1;
}

} // namespace zeltra::cli
