/*
 * Exercises the score database on real files in temporary folders: recording plays, reading bests
 * back, and opening files that are missing, damaged, locked or not regular files. A chart is
 * identified by its bytes, and its plays in one mode merge into a single row of bests. Record
 * reports trouble through the error text of its outcome, and OpenMessage says what went wrong on
 * opening. Inner scopes close a database before a test reads its file or opens it anew, and a
 * separate SQLite connection plays the other program.
 */
#include "scores/score_database.h"

#include "scores/chart_identity.h"
#include "scores/clear_lamp.h"
#include "tests/support/file_size_limit.h"
#include "tests/support/temp_dir.h"

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/stat.h>

#include <algorithm>
#include <random>

namespace zeltra {
namespace {

namespace fs = std::filesystem;

// Builds a play of a 20-note chart. Fast copies good, slow copies bad and the judge points are a
// tenth of the points, so those fields get values without more parameters. The EX score the tests
// expect is 2 * fGreat + great.
PlayFigures Play(int32_t fGreat, int32_t great, int32_t good, int32_t bad, int32_t poor,
                 int32_t maxCombo, double points, bool cleared) {
    PlayFigures p;
    p.fGreat = fGreat;
    p.great = great;
    p.good = good;
    p.bad = bad;
    p.poor = poor;
    p.fast = good;
    p.slow = bad;
    p.maxCombo = maxCombo;
    p.totalNotes = 20;
    p.points = points;
    p.judgePoints = points / 10;
    p.cleared = cleared;
    return p;
}

const ChartIdentity kChart = IdentityOfBytes("#TITLE one\r\n");
const PlayMode kMode{};

// A second connection of the test's own, as another program would hold one.
class OtherConnection {
public:
    explicit OtherConnection(const fs::path& file) { sqlite3_open(file.c_str(), &db_); }
    // Closing also rolls back a transaction left open, so a test that stops early does not keep
    // the lock.
    ~OtherConnection() { sqlite3_close(db_); }
    OtherConnection(const OtherConnection&) = delete;
    OtherConnection& operator=(const OtherConnection&) = delete;
    int Exec(const char* sql) { return sqlite3_exec(db_, sql, nullptr, nullptr, nullptr); }

private:
    sqlite3* db_ = nullptr;
};

TEST(ScoreDatabase, AChartIsKnownByItsBytesUnderAnyPathOrName) {
    test::TempDir dir;
    const std::string bytes = "#TITLE moved\r\n#00111:01\r\n";
    // first and moved have the same bytes under different folders, names and extensions; other has
    // one line more.
    const std::string first = dir.Write("songs/a/chart.bms", bytes);
    const std::string moved = dir.Write("elsewhere/renamed.bme", bytes);
    const std::string other = dir.Write("songs/b/other.bms", bytes + "#00211:01\r\n");
    ScoreDatabase db(dir.path() / kScoreDatabaseName);
    ASSERT_TRUE(db.IsOpen()) << db.OpenMessage();
    EXPECT_EQ(db.OpenMessage(), "");

    const auto identity = IdentifyChartFile(&db, first, true);
    ASSERT_TRUE(identity);
    EXPECT_EQ(identity->sha256.size(), 64u);
    EXPECT_EQ(identity->md5.size(), 32u);
    EXPECT_EQ(db.Record(*identity, kMode, Play(18, 2, 0, 0, 0, 20, 190000, true), 100).error, "");

    const auto movedIdentity = IdentifyChartFile(&db, moved, true);
    EXPECT_EQ(movedIdentity, identity);
    ASSERT_TRUE(db.Best(*movedIdentity, kMode));
    // 2 * 18 + 2 = 38, recorded under the first path and found through the moved one.
    EXPECT_EQ(db.Best(*movedIdentity, kMode)->exScore, 38);
    EXPECT_NE(IdentifyChartFile(&db, other, true), identity);
    // The new path is learnt: next time its stamp alone finds it.
    EXPECT_EQ(db.KnownIdentity(*StampOfFile(moved)), identity);
    // A file changed since is read again.
    dir.Write("songs/a/chart.bms", bytes + "#00311:01\r\n");
    // KnownIdentity gets a stamp and no bytes, so it must not return the old chart for the changed
    // file; IdentifyChartFile then finds a different identity.
    EXPECT_EQ(db.KnownIdentity(*StampOfFile(first)), std::nullopt);
    EXPECT_NE(IdentifyChartFile(&db, first, true), identity);
    EXPECT_EQ(IdentifyChartFile(&db, dir.path() / "none.bms", true), std::nullopt);
}

TEST(ScoreDatabase, PlaysMergeIntoOneRowOfBests) {
    test::TempDir dir;
    const fs::path file = dir.path() / kScoreDatabaseName;
    // The EX scores are 2 * 4 + 2 = 10, 2 * 15 + 3 = 33 and 2 * 14 + 4 = 32. The second play is
    // the full combo, 15 + 3 + 2 = 20 notes without a miss, and the third beats it in points
    // alone.
    const PlayFigures worse = Play(4, 2, 4, 5, 5, 3, 60000, false);
    const PlayFigures better = Play(15, 3, 2, 0, 0, 20, 180000, true);
    const PlayFigures third = Play(14, 4, 0, 1, 1, 18, 185000, true); // worse EX, more points
    {
        ScoreDatabase db(file);
        const RecordOutcome one = db.Record(kChart, kMode, worse, 1000);
        EXPECT_EQ(one.error, "");
        EXPECT_EQ(one.before, std::nullopt);
        EXPECT_EQ(one.after.lamp, ClearLamp::Failed);
        const RecordOutcome two = db.Record(kChart, kMode, better, 2000);
        ASSERT_TRUE(two.before);
        EXPECT_EQ(two.before->exScore, 10);
        EXPECT_EQ(two.after.exScore, 33);
        EXPECT_EQ(db.Record(kChart, kMode, third, 3000).error, "");
        // Another mode keeps its own row.
        EXPECT_EQ(db.Record(kChart, PlayMode{2, true, 1}, worse, 4000).error, "");
    }
    ScoreDatabase db(file);
    const auto best = db.Best(kChart, kMode);
    ASSERT_TRUE(best);
    EXPECT_EQ(best->lamp, ClearLamp::FullCombo);
    EXPECT_EQ(best->exScore, 33);
    EXPECT_EQ(best->points, 185000);
    EXPECT_EQ(best->maxCombo, 20);
    EXPECT_EQ(best->fewestMisses, 0);
    EXPECT_EQ(best->totalNotes, 20);
    EXPECT_EQ(best->bestPlay.fGreat, 15);
    EXPECT_EQ(best->bestPlay.great, 3);
    EXPECT_EQ(best->bestPlay.good, 2);
    EXPECT_EQ(best->bestPlay.fast, 2);
    // bestPlay is the play with the best EX score, so it keeps that play's 180000 and not the
    // overall 185000.
    EXPECT_EQ(best->bestPlay.points, 180000);
    // The play in the other mode is not counted here, and the first one was not cleared: three
    // plays, two clears.
    EXPECT_EQ(best->playCount, 3);
    EXPECT_EQ(best->clearCount, 2);
    EXPECT_EQ(best->firstPlayed, 1000);
    EXPECT_EQ(best->lastPlayed, 3000);

    const std::vector<ModeBest> modes = db.BestOfChart(kChart.sha256);
    ASSERT_EQ(modes.size(), 2u);
    EXPECT_EQ(modes[0].mode, kMode);
    EXPECT_EQ(modes[1].mode, (PlayMode{2, true, 1}));
    EXPECT_EQ(modes[1].best.playCount, 1);
}

TEST(ScoreDatabase, ManyChartsAreLookedUpAtOnce) {
    test::TempDir dir;
    ScoreDatabase db(dir.path() / kScoreDatabaseName);
    std::vector<std::string> wanted;
    for (int k = 0; k < 5; ++k) {
        const ChartIdentity chart = IdentityOfBytes("chart " + std::to_string(k));
        wanted.push_back(chart.sha256);
        // Charts 0, 2 and 4 get a play, 1 and 3 none. A chart without a play is absent from the
        // result rather than present and empty, while chart 0 counts as found even with an EX
        // score of 0.
        if (k % 2 == 0) {
            ASSERT_EQ(db.Record(chart, kMode, Play(k, 0, 0, 0, 0, k, 0, true), k).error, "");
        }
    }
    const auto found = db.BestOfCharts(wanted);
    ASSERT_EQ(found.size(), 3u);
    EXPECT_EQ(found.at(wanted[4]).at(0).best.exScore, 8);
    EXPECT_EQ(found.count(wanted[1]), 0u);
}

TEST(ScoreDatabase, ADamagedFileIsSetAsideAndANewOneStarted) {
    test::TempDir dir;
    const fs::path file = dir.path() / kScoreDatabaseName;
    // A real database of many pages, cut in half.
    std::string truncated;
    {
        ScoreDatabase db(file);
        // Enough rows to spread over several pages, so that the half kept below still begins like
        // a real database.
        for (int k = 0; k < 400; ++k)
            db.Record(IdentityOfBytes(std::to_string(k)), kMode, Play(1, 0, 0, 0, 0, 1, 0, true),
                      k);
    }
    truncated = test::Slurp(file);
    ASSERT_GT(truncated.size(), 8192u);
    truncated.resize(truncated.size() / 2);
    std::string noise(20000, '\0');
    std::mt19937 random(7);
    for (char& c : noise)
        c = static_cast<char>(random());
    for (const std::string& damaged : {noise, truncated}) {
        // The side files of an earlier round must go too: SQLite could otherwise apply an old
        // write-ahead log to the damaged file.
        for (const char* suffix : {"", "-wal", "-shm"})
            fs::remove(file.string() + suffix);
        dir.Write(kScoreDatabaseName, damaged);
        // A file kept from earlier damage must give way to the newer one.
        dir.Write("scores.db.bad", "an older one");
        {
            ScoreDatabase db(file);
            EXPECT_EQ(db.OpenMessage(), "The score database was damaged; it is kept as "
                                        "scores.db.bad and a new one is started.");
            // Comparing inside EXPECT_TRUE keeps thousands of raw bytes out of a failure message.
            EXPECT_TRUE(test::Slurp(dir.path() / "scores.db.bad") == damaged);
            EXPECT_EQ(db.Record(kChart, kMode, Play(1, 0, 0, 0, 0, 1, 0, true), 5).error, "");
        }
        ScoreDatabase again(file);
        EXPECT_EQ(again.OpenMessage(), "");
        EXPECT_TRUE(again.Best(kChart, kMode));
    }
}

TEST(ScoreDatabase, ReadOnlyNeverCreatesOrMovesAFile) {
    test::TempDir dir;
    const fs::path file = dir.path() / kScoreDatabaseName;
    {
        ScoreDatabase missing(file, ScoreDatabase::Access::ReadOnly);
        EXPECT_FALSE(missing.IsOpen());
        // Calls on a database that did not open give an empty result or, for Record, an error
        // text.
        EXPECT_EQ(missing.Best(kChart, kMode), std::nullopt);
    }
    EXPECT_FALSE(fs::exists(file));
    dir.Write(kScoreDatabaseName, std::string(5000, 'x'));
    {
        ScoreDatabase damaged(file, ScoreDatabase::Access::ReadOnly);
        EXPECT_FALSE(damaged.IsOpen());
        EXPECT_NE(damaged.OpenMessage().find("cannot be read"), std::string::npos);
        EXPECT_NE(damaged.Record(kChart, kMode, Play(1, 0, 0, 0, 0, 1, 0, true), 5).error, "");
    }
    EXPECT_EQ(test::Slurp(file), std::string(5000, 'x'));
    EXPECT_FALSE(fs::exists(dir.path() / "scores.db.bad"));

    // A database the player has closed is read as it is: no file appears or changes.
    fs::remove(file);
    // A temporary, closed at the end of this statement, so the writer is gone before the snapshot
    // is taken.
    ScoreDatabase(file).Record(kChart, kMode, Play(1, 0, 0, 0, 0, 1, 0, true), 5);
    // Takes names and contents, sorted because directory order is unspecified. The -shm contents
    // are blanked but the name still counts, so a side file that appeared or vanished would show.
    const auto files = [&dir] {
        std::vector<std::pair<std::string, std::string>> found;
        // The -shm file is the connections' shared memory: readers mark it by design.
        for (const auto& entry : fs::directory_iterator(dir.path())) {
            const std::string name = entry.path().filename().string();
            found.emplace_back(name, name.ends_with("-shm") ? "" : test::Slurp(entry.path()));
        }
        std::sort(found.begin(), found.end());
        return found;
    };
    const auto before = files();
    {
        ScoreDatabase tool(file, ScoreDatabase::Access::ReadOnly);
        ASSERT_TRUE(tool.IsOpen()) << tool.OpenMessage();
        EXPECT_EQ(tool.Best(kChart, kMode)->playCount, 1);
    }
    EXPECT_TRUE(files() == before);
}

TEST(ScoreDatabase, AFifoOrAFolderUnderItsNameIsLeftAloneAtOnce) {
    test::TempDir dir;
    const fs::path fifo = dir.path() / "fifo.db";
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    fs::create_directories(dir.path() / "folder.db");
    for (const fs::path& file : {fifo, dir.path() / "folder.db"}) {
        // ReadWrite is the access that sets damaged files aside, so it must tell these two apart
        // from damage and leave them in place.
        for (const auto access :
             {ScoreDatabase::Access::ReadOnly, ScoreDatabase::Access::ReadWrite}) {
            // Opening a FIFO would wait for a writer that never comes.
            ScoreDatabase database(file, access);
            EXPECT_FALSE(database.IsOpen()) << file;
            EXPECT_NE(database.OpenMessage().find("is not a regular file"), std::string::npos)
                << database.OpenMessage();
            EXPECT_NE(database.Record(kChart, kMode, Play(1, 0, 0, 0, 0, 1, 0, true), 5).error, "");
        }
    }
    EXPECT_FALSE(fs::exists(dir.path() / "fifo.db.bad"));
}

TEST(ScoreDatabase, ALockedDatabaseLosesThePlayWithAMessage) {
    test::TempDir dir;
    const fs::path file = dir.path() / kScoreDatabaseName;
    ScoreDatabase db(file);
    ASSERT_EQ(db.Record(kChart, kMode, Play(5, 0, 0, 0, 15, 5, 1000, false), 1).error, "");
    OtherConnection other(file);
    // BEGIN IMMEDIATE takes the write lock at once, before any change, so the next Record meets a
    // locked database.
    ASSERT_EQ(other.Exec("BEGIN IMMEDIATE"), SQLITE_OK);
    const RecordOutcome locked = db.Record(kChart, kMode, Play(20, 0, 0, 0, 0, 20, 2e5, true), 2);
    EXPECT_NE(locked.error.find("in use by another program"), std::string::npos) << locked.error;
    // The lost play would have scored 40; the outcome shows the stored best, 2 * 5 = 10.
    EXPECT_EQ(locked.after.exScore, 10);
    ASSERT_EQ(other.Exec("ROLLBACK"), SQLITE_OK);
    const auto best = db.Best(kChart, kMode);
    ASSERT_TRUE(best);
    EXPECT_EQ(best->exScore, 10);
    EXPECT_EQ(best->playCount, 1);
    // The failed attempt leaves the connection usable: with the lock gone, the same play is
    // recorded.
    EXPECT_EQ(db.Record(kChart, kMode, Play(20, 0, 0, 0, 0, 20, 2e5, true), 3).error, "");
}

TEST(ScoreDatabase, AFullDiskLosesThePlayAndKeepsTheFile) {
    test::TempDir dir;
    const fs::path file = dir.path() / kScoreDatabaseName;
    ScoreDatabase db(file);
    ASSERT_EQ(db.Record(kChart, kMode, Play(5, 0, 0, 0, 15, 5, 1000, false), 1).error, "");
    {
        // The limit lasts for this scope, so the later Record on the same connection can write
        // again.
        test::FileSizeLimit full(1);
        ASSERT_TRUE(full.active());
        const RecordOutcome lost =
            db.Record(IdentityOfBytes("big"), kMode, Play(20, 0, 0, 0, 0, 20, 2e5, true), 2);
        EXPECT_NE(lost.error.find("could not be written"), std::string::npos) << lost.error;
    }
    EXPECT_EQ(db.Best(IdentityOfBytes("big"), kMode), std::nullopt);
    EXPECT_EQ(db.Record(kChart, kMode, Play(20, 0, 0, 0, 0, 20, 2e5, true), 3).error, "");
    ScoreDatabase again(file);
    EXPECT_EQ(again.OpenMessage(), "");
    // Counts the play before the failure and the one after it.
    EXPECT_EQ(again.Best(kChart, kMode)->playCount, 2);
}

TEST(ScoreDatabase, AReaderReadsWhileAnotherProgramWrites) {
    test::TempDir dir;
    const fs::path file = dir.path() / kScoreDatabaseName;
    ScoreDatabase player(file);
    ASSERT_EQ(player.Record(kChart, kMode, Play(5, 0, 0, 0, 15, 5, 1000, false), 1).error, "");
    ScoreDatabase tool(file, ScoreDatabase::Access::ReadOnly);
    ASSERT_TRUE(tool.IsOpen()) << tool.OpenMessage();
    OtherConnection writer(file);
    ASSERT_EQ(writer.Exec("BEGIN IMMEDIATE; UPDATE best SET ex_score = 99"), SQLITE_OK);
    // The write is under way and not committed: the reader sees the last commit, at once.
    ASSERT_TRUE(tool.Best(kChart, kMode));
    EXPECT_EQ(tool.Best(kChart, kMode)->exScore, 10);
    ASSERT_EQ(writer.Exec("COMMIT"), SQLITE_OK);
    // The reader sees the commit without reopening. A read transaction left open by the lookup
    // above would either keep showing 10 or hold up the commit.
    EXPECT_EQ(tool.Best(kChart, kMode)->exScore, 99);
}

} // namespace
} // namespace zeltra
