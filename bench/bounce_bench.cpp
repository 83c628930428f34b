// The offline bounce of the bundled demo chart: how much faster than real time it runs.

#include "cli/device_play.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <unistd.h>

namespace {

void BM_BounceDemoChart(benchmark::State& state) {
    const std::string demo = ZELTRA_BINARY_DIR "/resources/demo/demo.bme";
    if (!std::filesystem::exists(demo)) {
        state.SkipWithError("demo chart not built");
        return;
    }
    const std::string out = (std::filesystem::temp_directory_path() /
                             ("zeltra-bounce-" + std::to_string(::getpid()) + ".wav"))
                                .string();
    for (auto _ : state)
        benchmark::DoNotOptimize(zeltra::cli::RunRender({demo, out}));
    // The demo chart's audio runs 41.26 s.
    state.counters["realtime_factor"] = benchmark::Counter(
        41.26 * static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    std::filesystem::remove(out);
}
BENCHMARK(BM_BounceDemoChart)->Unit(benchmark::kMillisecond)->Iterations(5);

} // namespace
