// The play list window opening a list of 10000 charts with their best scores: the list file
// read, the lines shown and the visible ones drawn with their level, lamp and best, looked up
// through the score database's table of chart files. Goal: under 1 s. And the sort by lamp,
// which looks up every entry.
//
// The charts, the database and the list are made once in the temporary folder.

#include "app/play_list_lookup.h"
#include "app/play_list_window.h"
#include "base/log_service.h"
#include "playlist/list_file.h"
#include "scores/chart_identity.h"

#include <QApplication>

#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace {

using namespace zeltra;
namespace fs = std::filesystem;

constexpr int kCharts = 10000;

struct Fixture {
    fs::path root;
    fs::path list;
    fs::path database;
};

// Every chart played once (a lamp by its number), its file known to the database.
const Fixture& Made() {
    static const Fixture made = [] {
        Fixture f;
        f.root = fs::temp_directory_path() / "zeltra-bench-list-scores";
        f.list = f.root / "big.zxl";
        f.database = f.root / "scores.db";
        if (fs::exists(f.root / ".complete"))
            return f;
        fs::remove_all(f.root);
        fs::create_directories(f.root / "charts");
        ScoreDatabase database(f.database);
        std::vector<ChartSummary> entries;
        for (int k = 0; k < kCharts; ++k) {
            const std::string bytes = "#TITLE Song " + std::to_string(k) + "\r\n#PLAYLEVEL " +
                                      std::to_string(k % 12) + "\r\n#00111:01010101\r\n";
            const fs::path path = f.root / "charts" / ("chart" + std::to_string(k) + ".bms");
            std::ofstream(path, std::ios::binary) << bytes;
            const ChartIdentity identity = IdentityOfBytes(bytes);
            PlayFigures play;
            play.totalNotes = 4;
            play.fGreat = k % 5;
            play.poor = 4 - play.fGreat;
            play.cleared = k % 3 != 0;
            database.Record(identity, PlayMode{1, false, 1}, play, 1000 + k);
            database.RememberFile(*StampOfFile(path), identity);
            ChartSummary entry;
            entry.Title = "Song " + std::to_string(k);
            entry.Artist = "Bench";
            entry.PlayLevel = k % 12;
            entry.LengthMs = 4000;
            entry.ChartPath = path.string();
            entries.push_back(entry);
        }
        WriteListFile(f.list.string(), entries);
        std::ofstream(f.root / ".complete") << "";
        return f;
    }();
    return made;
}

struct OpenList {
    explicit OpenList(const Fixture& f)
        : database(f.database), lookup(
                                    database,
                                    [] {
                                        return std::pair<int32_t, bool>{1, false};
                                    },
                                    [] {}),
          model(PlayListPorts{log, {}, {}, {}}), window(model, log, nullptr) {
        window.SetScoreLookup([this](const std::string& path) { return lookup(path); });
        model.ListLoad(f.list.string(), false);
        window.resize(420, 600);
        window.show();
        window.grab();
    }
    Log log;
    ScoreDatabase database;
    PlayListLookup lookup;
    PlayListModel model;
    PlayListWindow window;
};

void BM_PlayListOf10000OpensWithScores(benchmark::State& state) {
    const Fixture& f = Made();
    for (auto _ : state) {
        OpenList open(f);
        benchmark::DoNotOptimize(open.model.Entries().size());
        if (open.model.Entries().size() != kCharts)
            state.SkipWithError("the list did not load whole");
    }
}
BENCHMARK(BM_PlayListOf10000OpensWithScores)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_PlayListOf10000SortedByLamp(benchmark::State& state) {
    const Fixture& f = Made();
    OpenList open(f);
    for (auto _ : state) {
        open.window.ScoresChanged();
        open.window.SortBy(static_cast<int>(PlayListColumn::Lamp));
    }
}
BENCHMARK(BM_PlayListOf10000SortedByLamp)->Unit(benchmark::kMillisecond)->Iterations(5);

} // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication qt(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
