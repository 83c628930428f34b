// Adding a folder of 10000 charts to the play list, and the same folder through `scan`: the
// header reads of both run on the list's worker threads. Goal: under 2 s each. The scan's CPU
// time (every thread's, "cpu_ms") is set beside that of reading the same files' bytes: goal
// within 4 times.
//
// The folder is made once in the temporary folder from the shared test charts (100 folders of
// 100 copies); without those charts the benchmarks are skipped.

#include "base/log_service.h"
#include "base/regular_file.h"
#include "cli/chart_commands.h"
#include "playlist/file_search.h"
#include "playlist/play_list_model.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <vector>

#include <sys/resource.h>

namespace {

namespace fs = std::filesystem;

constexpr int kFolders = 100;
constexpr int kPerFolder = 100;
const fs::path kSharedCharts = "/work/shared/charts";

// The folder of copies, or empty when the shared charts are missing.
fs::path ChartTree() {
    static const fs::path tree = [] {
        std::vector<fs::path> sources;
        std::error_code ec;
        for (fs::directory_iterator it(kSharedCharts, ec), end; !ec && it != end;
             it.increment(ec)) {
            const std::string ext = it->path().extension().string();
            if (ext == ".bms" || ext == ".bme")
                sources.push_back(it->path());
        }
        if (sources.empty())
            return fs::path();
        std::sort(sources.begin(), sources.end());
        const fs::path root = fs::temp_directory_path() / "zeltra-bench-playlist-10000";
        if (fs::exists(root / ".complete"))
            return root;
        fs::remove_all(root, ec);
        int k = 0;
        for (int f = 0; f < kFolders; ++f) {
            const fs::path folder = root / ("folder" + std::to_string(f));
            fs::create_directories(folder);
            for (int n = 0; n < kPerFolder; ++n, ++k) {
                const fs::path& source = sources[static_cast<size_t>(k) % sources.size()];
                fs::copy_file(source,
                              folder / ("chart" + std::to_string(n) + source.extension().string()),
                              fs::copy_options::overwrite_existing);
            }
        }
        std::FILE* done = std::fopen((root / ".complete").c_str(), "w");
        if (done)
            std::fclose(done);
        return root;
    }();
    return tree;
}

// User and system time of the whole process, every thread included.
double ProcessCpuMs() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    const auto ms = [](const timeval& t) { return t.tv_sec * 1000.0 + t.tv_usec / 1000.0; };
    return ms(usage.ru_utime) + ms(usage.ru_stime);
}

// The CPU time per iteration of what runs between the two calls.
struct CpuClock {
    double start = ProcessCpuMs();
    void Report(benchmark::State& state) const {
        state.counters["cpu_ms"] = (ProcessCpuMs() - start) /
                                   static_cast<double>(std::max<int64_t>(state.iterations(), 1));
    }
};

void BM_AddFolderToList(benchmark::State& state) {
    const fs::path tree = ChartTree();
    if (tree.empty()) {
        state.SkipWithError("the shared charts are missing");
        return;
    }
    zeltra::Log log;
    for (auto _ : state) {
        zeltra::PlayListModel model(zeltra::PlayListPorts{log, {}, {}, {}});
        std::vector<std::string> FoundFiles;
        zeltra::SearchFilesRecursive(tree.string(), zeltra::kChartPatterns, FoundFiles);
        model.ListAddMany(std::move(FoundFiles));
        model.FinishAdds();
        if (model.LastIndex() + 1 != kFolders * kPerFolder)
            state.SkipWithError("not every chart was added");
        benchmark::DoNotOptimize(model.TotalMs());
    }
    state.counters["charts"] = kFolders * kPerFolder;
}
BENCHMARK(BM_AddFolderToList)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_ScanFolder(benchmark::State& state) {
    const fs::path tree = ChartTree();
    if (tree.empty()) {
        state.SkipWithError("the shared charts are missing");
        return;
    }
    std::FILE* sink = std::fopen("/dev/null", "w");
    const CpuClock cpu;
    for (auto _ : state)
        benchmark::DoNotOptimize(
            zeltra::cli::RunScan(tree.string(), zeltra::RandomChoice::Fixed(1), sink));
    cpu.Report(state);
    std::fclose(sink);
}
BENCHMARK(BM_ScanFolder)->Unit(benchmark::kMillisecond)->UseRealTime();

// What the scan cannot do without: finding the same files and reading their bytes.
void BM_ReadFolderBytes(benchmark::State& state) {
    const fs::path tree = ChartTree();
    if (tree.empty()) {
        state.SkipWithError("the shared charts are missing");
        return;
    }
    const CpuClock cpu;
    for (auto _ : state) {
        std::vector<std::string> FoundFiles;
        zeltra::SearchFilesRecursive(tree.string(), zeltra::kChartPatterns, FoundFiles);
        size_t bytes = 0;
        for (const std::string& file : FoundFiles)
            if (const auto read = zeltra::ReadFileBytes(file))
                bytes += read->size();
        benchmark::DoNotOptimize(bytes);
    }
    cpu.Report(state);
}
BENCHMARK(BM_ReadFolderBytes)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
