// zeltra-cli scores: the database's bests per chart, and the import of an old score log.

#include "chart/chart_loader.h"
#include "tests/support/temp_dir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <memory>
#include <string>
#include <sys/wait.h>
#include <vector>

namespace zeltra {
namespace {

namespace fs = std::filesystem;

// exitCode stays -1 when the pipe cannot be opened or the command does not exit normally, which
// matches no status the tests expect.
struct CliRun {
    int exitCode = -1;
    std::string out; // stdout and stderr together
};

CliRun RunCli(const std::string& args) {
    CliRun run;
    // timeout ends a hung program after 120 seconds, and kills it 5 seconds later if need be, so
    // the read loop below reaches its end. The shell parses args as they stand, which is why
    // callers quote paths.
    const std::string command =
        "timeout -k 5 120 " + std::string(ZELTRA_CLI) + " " + args + " 2>&1";
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe)
        return run;
    std::array<char, 4096> buffer;
    size_t n;
    while ((n = fread(buffer.data(), 1, buffer.size(), pipe)) > 0)
        run.out.append(buffer.data(), n);
    const int status = pclose(pipe);
    run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}

// Single quotes keep blanks and shell characters literal. The path itself must hold no single
// quote, since that would end the quoting.
std::string Quote(const fs::path& path) {
    return "'" + path.string() + "'";
}

// Loads the chart in the test process to get the id for a made-up log entry, so no fixed id has to
// follow the charts' text.
int32_t BmsIdOf(const std::string& path) {
    Log log;
    NullChartResources devices;
    auto chart = std::make_unique<Chart>();
    ChartLoadContext context{*chart, log, devices};
    LoadChart(context, path);
    return chart->BmsId;
}

// One score log entry as the player writes it, player 1's counts given.
std::string LogEntry(int32_t bmsId, const std::string& title, const std::string& artist, int notes,
                     const std::string& counts) {
    // An entry is 14 lines long with its closing blank line, and the line numbers expected from
    // the import depend on that: the third entry starts at 2 * 14 + 1 = 29, the fourth at 43. The
    // points lines are fixed and do not follow counts.
    return "*BMS " + std::to_string(bmsId) + "\r\n*INF \t" + title + "\t" + artist +
           "\t3\t0\t120\t" + std::to_string(notes) +
           "\t0\r\n*OPT 3D80,1,1,0,0,0,0,0,0\r\n*VAL 1\r\n1P - fGreat " + counts +
           "\r\n  J-Pts: 10.0pts\r\n  Pts: 100000pts\r\n  Ex-Pts: 4pts\r\n"
           "2P - fGreat 0 Great 0 Good 0 Bad 0 Poor 0\r\n  J-Pts: 0.0pts\r\n  Pts: 0pts\r\n"
           "  Ex-Pts: 0pts\r\n----------------\r\n\r\n";
}

class ScoresCli : public ::testing::Test {
protected:
    void SetUp() override {
        alpha = dir.Write("songs/a/alpha.bms", kAlpha);
        // The same bytes as alpha in a second file: the import takes both as one chart, so Alpha's
        // plays are not ambiguous as the twins' play is.
        copy = dir.Write("songs/b/copy.bme", kAlpha);
        beta = dir.Write("songs/b/beta.bms", "#TITLE Beta\r\n#ARTIST Ben\r\n#00111:0101\r\n");
        // Two charts that differ in a comment only: the log cannot tell them apart.
        twin1 = dir.Write("songs/c/twin1.bms", "#TITLE Twin\r\n#00111:01\r\n");
        twin2 = dir.Write("songs/c/twin2.pms", "; another\r\n#TITLE Twin\r\n#00111:01\r\n");
        // Only the folder is made, because one test checks that a listing does not create the
        // database.
        db = dir.path() / "data" / "scores.db";
        fs::create_directories(db.parent_path());
    }
    static constexpr const char* kAlpha =
        "#TITLE Alpha\r\n#ARTIST Ann\r\n#BPM 120\r\n#PLAYLEVEL 3\r\n#00111:01010101\r\n";
    test::TempDir dir;
    std::string alpha, copy, beta, twin1, twin2;
    fs::path db;
};

TEST_F(ScoresCli, ImportMatchesEntriesToChartsAndSkipsTheRest) {
    const int32_t alphaId = BmsIdOf(alpha);
    const std::string log =
        LogEntry(alphaId, "Alpha", "Ann", 4, "1 Great 1 Good 0 Bad 0 Poor 2") +
        LogEntry(alphaId, "Alpha", "Ann", 4, "4 Great 0 Good 0 Bad 0 Poor 0") +
        LogEntry(alphaId, "Alpha", "Someone else", 4, "4 Great 0 Good 0 Bad 0 Poor 0") +
        LogEntry(BmsIdOf(twin1), "Twin", "", 1, "1 Great 0 Good 0 Bad 0 Poor 0") +
        "*BMS 12\r\n*INF \tCut";
    const std::string logFile = dir.Write("zxqscore.txt", log);
    const CliRun run = RunCli("scores --import-log " + Quote(logFile) + " --charts " +
                              Quote(dir.path() / "songs") + " --db " + Quote(db));
    EXPECT_EQ(run.exitCode, 65) << run.out;
    for (const std::string& part : std::vector<std::string>{
             "imported 2 plays of 1 charts, 2 skipped\n",
             "skipped the play of 'Alpha' (score log line 29): no chart under the folder has its "
             "BMS-ID, title, artist and note counts\n",
             "skipped the play of 'Twin' (score log line 43): 2 charts match it: " + twin1 + " " +
                 twin2 + "\n",
             "score log line 58: the *INF line does not read\n"})
        EXPECT_NE(run.out.find(part), std::string::npos) << part << "\n" << run.out;

    // A second process reads back what the import stored. The expected exScore of 8 is two for
    // each of the second play's 4 fGreat, not the 4 on the entry's Ex-Pts line.
    const CliRun list = RunCli("scores " + Quote(alpha) + " --db " + Quote(db));
    ASSERT_EQ(list.exitCode, 0) << list.out;
    // The counts prove a max; the fewest misses come from the first play.
    for (const std::string part :
         {"\"title\":\"Alpha\",\"scores\":[{\"lnMode\":1,\"judge\":\"classic\",\"sides\":1,"
          "\"lamp\":\"max\",\"exScore\":8,\"rate\":1,\"grade\":\"AAA\",\"points\":100000,"
          "\"maxCombo\":4,\"fewestMisses\":0,\"totalNotes\":4,\"playCount\":2,\"clearCount\":1,"})
        EXPECT_NE(list.out.find(part), std::string::npos) << part << "\n" << list.out;
}

TEST_F(ScoresCli, ListsEveryChartUnderAFolderAndNeverTouchesTheDatabase) {
    // No database: every chart, never played, and no file made.
    const CliRun none = RunCli("scores " + Quote(dir.path() / "songs") + " --db " + Quote(db));
    ASSERT_EQ(none.exitCode, 0) << none.out;
    // One line for each file, so copy counts beside alpha.
    EXPECT_EQ(std::count(none.out.begin(), none.out.end(), '\n'), 5);
    EXPECT_EQ(std::count(none.out.begin(), none.out.end(), '['), 5); // "scores":[] each
    EXPECT_FALSE(fs::exists(db));
    EXPECT_TRUE(fs::is_empty(db.parent_path()));
    const size_t at = none.out.find(alpha), atCopy = none.out.find(copy);
    ASSERT_NE(at, std::string::npos);
    ASSERT_NE(atCopy, std::string::npos);
    // The same bytes are the same chart.
    const std::string sha = none.out.substr(none.out.find("\"sha256\":\"", at) + 10, 64);
    // The digest follows its file's path in the output, so each search starts at that path; adding
    // 10 skips the key and its opening quote.
    EXPECT_EQ(none.out.substr(none.out.find("\"sha256\":\"", atCopy) + 10, 64), sha);
    EXPECT_NE(none.out.find("\"md5\":\""), std::string::npos);

    // A damaged database is said to be so and left as it is.
    dir.Write("data/scores.db", std::string(4096, 'z'));
    const CliRun damaged = RunCli("scores " + Quote(beta) + " --db " + Quote(db));
    EXPECT_EQ(damaged.exitCode, 1) << damaged.out;
    EXPECT_NE(damaged.out.find("cannot be read"), std::string::npos) << damaged.out;
    EXPECT_NE(damaged.out.find("\"title\":\"Beta\",\"scores\":[]}"), std::string::npos);
    EXPECT_EQ(test::Slurp(db), std::string(4096, 'z'));
    EXPECT_FALSE(fs::exists(dir.path() / "data" / "scores.db.bad"));

    // Status 64 is for an incomplete command line: no chart or folder here, no --charts in the
    // next.
    EXPECT_EQ(RunCli("scores").exitCode, 64);
    EXPECT_EQ(RunCli("scores --import-log x").exitCode, 64);
    EXPECT_EQ(RunCli("scores " + Quote(dir.path() / "none.bms") + " --db " + Quote(db)).exitCode,
              1);
}

} // namespace
} // namespace zeltra
