// Loading a dense chart end to end (file read, decode, compile, sort, positions), and the
// play list's quick header read of the same file; a real song with its sounds on the sound
// device.

#include "bench/generated_chart.h"
#include "chart/chart_loader.h"
#include "chart/chart_summary_reader.h"
#include "render/device_chart_resources.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <set>
#include <unistd.h>

namespace {

using namespace zeltra;

// The file stream is a temporary, so it is flushed and closed at the end of its statement, before
// the path is returned for a load to open. Binary mode keeps the generated CRLF line ends as they
// are. The process id in the folder name keeps two runs at once apart.
std::string WriteChart(const char* name, const std::string& text) {
    const auto dir =
        std::filesystem::temp_directory_path() / ("zeltra-bench-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    const auto file = dir / name;
    std::ofstream(file, std::ios::binary) << text;
    return file.string();
}

// The static local generates and writes the chart on the first call only; later calls, repetitions
// included, get the same path.
const std::string& DenseChartPath() {
    static const std::string path = WriteChart("dense.bms", bench::GenerateDenseChart());
    return path;
}

const std::string& TimingChartPath() {
    static const std::string path = WriteChart("timing.bms", bench::GenerateTimingChart());
    return path;
}

const std::string& Base36ChartPath() {
    static const std::string path = WriteChart("base36.bms", bench::GenerateBase36Chart());
    return path;
}

// Every argument other than 0 and 1 selects the base-36 chart. The first call for a chart also
// writes it, so the benchmarks take the path before their timed loop.
const std::string& ChartPathFor(const benchmark::State& state) {
    switch (state.range(0)) {
    case 0:
        return DenseChartPath();
    case 1:
        return TimingChartPath();
    default:
        return Base36ChartPath();
    }
}

// Argument 0: the dense chart; 1: the chart with 1000 tempo changes and 1000 stops; 2: the
// chart of 1296 base-36 sounds with long and invisible notes.
void BM_LoadChart(benchmark::State& state) {
    const std::string& path = ChartPathFor(state);
    // One chart object serves all iterations: its allocation stays out of the timing, and each
    // load after the first goes into a chart that was already loaded.
    auto chart = std::make_unique<Chart>();
    Log log;
    NullChartResources devices;
    for (auto _ : state) {
        ChartLoadContext context{*chart, log, devices};
        benchmark::DoNotOptimize(LoadChart(context, path));
    }
    state.counters["objects"] = chart->ObjectCount();
    state.counters["changes"] = chart->KeySoundChangeCount();
}
BENCHMARK(BM_LoadChart)
    ->Arg(0)
    ->Arg(1)
    ->Arg(2)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

void BM_LoadBmsSummary(benchmark::State& state) {
    const std::string& path = ChartPathFor(state);
    for (auto _ : state) {
        // A fresh summary for every read, so unlike the chart above its construction is part of
        // the measured time.
        ChartSummary entry;
        benchmark::DoNotOptimize(loadBMS(path, entry));
    }
}
BENCHMARK(BM_LoadBmsSummary)
    ->Arg(0)
    ->Arg(1)
    ->Arg(2)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

void BM_LoadRealCharts(benchmark::State& state) {
    const auto dir = std::filesystem::path(ZELTRA_SOURCE_DIR) / ".." / "shared" / "charts";
    std::vector<std::string> paths;
    std::error_code ec;
    // With the error code, a missing folder gives an empty range instead of an exception, and the
    // empty list then skips the benchmark. The extension match is case-sensitive, so a name ending
    // in .BMS is passed over.
    for (const auto& entry : std::filesystem::directory_iterator(dir, ec))
        if (entry.path().extension() == ".bms" || entry.path().extension() == ".bme")
            paths.push_back(entry.path().string());
    if (paths.empty()) {
        state.SkipWithError("no real charts beside the project");
        return;
    }
    auto chart = std::make_unique<Chart>();
    Log log;
    NullChartResources devices;
    for (auto _ : state)
        for (const std::string& path : paths) {
            ChartLoadContext context{*chart, log, devices};
            benchmark::DoNotOptimize(LoadChart(context, path));
        }
    // One iteration loads the whole set, so the reported time is for this many charts together.
    state.counters["charts"] = static_cast<double>(paths.size());
}
BENCHMARK(BM_LoadRealCharts)->Unit(benchmark::kMillisecond);

// The 14-key passion flower chart, whose 302 #WAV lines name 189 sounds, loaded with its sounds
// onto an offline sound device: the load pool's decoding, each file once, and the slots filled.
void BM_LoadSongWithSounds(benchmark::State& state) {
    const auto chart = std::filesystem::path(ZELTRA_SOURCE_DIR) / ".." / "shared" / "songs" /
                       "passionflower" / "passionflower_14a.bme";
    if (!std::filesystem::exists(chart)) {
        state.SkipWithError("no song beside the project");
        return;
    }
    auto loaded = std::make_unique<Chart>();
    Log log;
    SoundDevice sound(log);
    sound.OpenOffline(44100);
    // The sound device and the pool outlive the loop, so setting them up is not timed; the
    // resources object is built anew for each load.
    FileLoadPool pool;
    for (auto _ : state) {
        DeviceChartResources resources(nullptr, sound, pool);
        ChartLoadContext context{*loaded, log, resources};
        benchmark::DoNotOptimize(LoadChart(context, chart.string()));
    }
    std::set<const DecodedSound*> sounds;
    double bytes = 0;
    for (int slot = 0; slot < SoundDevice::kSlotCount; ++slot) {
        const DecodedSound* decoded = sound.SlotSound(slot);
        // Several slots can share one decoded sound. The insertion succeeds only the first time a
        // pointer is seen, so each sound is counted and sized once, and empty slots are skipped.
        // Samples count 2 bytes as int16 and 4 as float: 44100 int16 samples add 88200 bytes.
        if (decoded && sounds.insert(decoded).second)
            bytes +=
                double(decoded->int16Samples.size()) * 2 + double(decoded->floatSamples.size()) * 4;
    }
    state.counters["sounds"] = static_cast<double>(sounds.size());
    state.counters["decodedMB"] = bytes / (1024.0 * 1024.0);
}
// Decoding runs on the pool's threads, whose work the main thread's CPU time would miss, so wall
// time is what counts.
BENCHMARK(BM_LoadSongWithSounds)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
