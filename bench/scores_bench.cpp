// The score database: one play's row written (goal: under 10 ms), and a play list's 10000 charts
// finding their bests through the table of chart files (goal: well under 1 s).

#include "scores/chart_identity.h"
#include "scores/score_database.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <unistd.h>

namespace zeltra {
namespace {

namespace fs = std::filesystem;

// Times the score database on a real file in a throwaway folder. One benchmark writes a play per
// iteration; the other fills its tables untimed, then times the path from file stamps to
// identities to bests. Each declares its folder before its database, so the database is destroyed
// before the folder is removed.
class BenchFolder {
public:
    BenchFolder() {
        path_ = fs::temp_directory_path() / ("zeltra-scores-bench-" + std::to_string(::getpid()));
        // A leftover folder under the same process id would bring old rows into the new database.
        fs::remove_all(path_);
        fs::create_directories(path_);
    }
    ~BenchFolder() {
        // With an error code a failed removal does not throw, which would end the program from a
        // destructor.
        std::error_code ec;
        fs::remove_all(path_, ec);
    }
    const fs::path& path() const { return path_; }

private:
    fs::path path_;
};

PlayFigures SomePlay(int k) {
    PlayFigures play;
    // Runs from 500 to 799 and starts over at k = 300, so the judgements add up to at most 1099,
    // below totalNotes.
    play.fGreat = 500 + k % 300;
    play.great = 200;
    play.good = 50;
    play.bad = 10;
    play.poor = 40;
    play.maxCombo = 300;
    play.totalNotes = 1100;
    play.points = 150000;
    play.cleared = true;
    return play;
}

void BM_RecordPlay(benchmark::State& state) {
    BenchFolder folder;
    ScoreDatabase db(folder.path() / kScoreDatabaseName);
    int k = 0;
    for (auto _ : state) {
        // From k = 1000 on, plays land on charts that already have rows. The hashing is part of
        // the measured time.
        const ChartIdentity chart = IdentityOfBytes(std::to_string(k % 1000));
        const RecordOutcome outcome = db.Record(chart, PlayMode{}, SomePlay(k), k);
        benchmark::DoNotOptimize(outcome.after.exScore);
        ++k;
    }
}
BENCHMARK(BM_RecordPlay)->Unit(benchmark::kMillisecond);

void BM_LookUpTenThousandCharts(benchmark::State& state) {
    constexpr int kCharts = 10000;
    BenchFolder folder;
    ScoreDatabase db(folder.path() / kScoreDatabaseName);
    std::vector<std::string> paths;
    for (int k = 0; k < kCharts; ++k) {
        const fs::path sub = folder.path() / ("song" + std::to_string(k / 100));
        fs::create_directories(sub);
        const fs::path file = sub / ("chart" + std::to_string(k) + ".bms");
        const std::string bytes = "#TITLE chart " + std::to_string(k) + "\r\n#00111:01\r\n";
        // The temporary stream closes at the end of this statement, so the file is complete before
        // its stamp is taken.
        std::ofstream(file, std::ios::binary) << bytes;
        paths.push_back(file.string());
        const ChartIdentity identity = IdentityOfBytes(bytes);
        db.RememberFile(*StampOfFile(file), identity);
        // Half of them played, a few in two modes.
        if (k % 2 == 0)
            db.Record(identity, PlayMode{}, SomePlay(k), k);
        // Multiples of 10 are even, so these 1000 charts already have a play and the count of
        // played charts stays 5000.
        if (k % 10 == 0)
            db.Record(identity, PlayMode{2, false, 1}, SomePlay(k), k);
    }
    for (auto _ : state) {
        std::vector<ChartFileStamp> stamps;
        stamps.reserve(paths.size());
        for (const std::string& path : paths)
            if (auto stamp = StampOfFile(path))
                stamps.push_back(std::move(*stamp));
        std::vector<std::string> hashes;
        for (const auto& identity : db.KnownIdentities(stamps))
            if (identity)
                hashes.push_back(identity->sha256);
        const auto bests = db.BestOfCharts(hashes);
        // A file without a stamp or an identity leaves hashes short of 10000.
        if (hashes.size() != paths.size() || bests.size() != kCharts / 2)
            state.SkipWithError("the path table did not find every chart");
        benchmark::DoNotOptimize(bests.size());
    }
}
// A fixed count spares the library's trial runs, each of which would write the 10000 files again.
BENCHMARK(BM_LookUpTenThousandCharts)->Unit(benchmark::kMillisecond)->Iterations(5);

} // namespace
} // namespace zeltra
