// The output clock's costs: what each audio callback spends recording its time and refitting
// the line (with the ring full), and what placing one start costs the UI thread.

#include "audio/output_clock.h"

#include <benchmark/benchmark.h>

#include <cstdint>

namespace zeltra {
namespace {

// Callbacks of `frames`-frame blocks at 48 kHz, each late by up to 1 ms.
void BM_OutputClockRecord(benchmark::State& state) {
    const int frames = static_cast<int>(state.range(0));
    const double blockMs = 1000.0 * frames / 48000;
    OutputClock clock;
    clock.Reset(48000);
    int64_t k = 0;
    uint32_t seed = 1;
    const auto late = [&seed] {
        seed = seed * 1664525u + 1013904223u;
        return (seed >> 8) / double(1u << 24);
    };
    // Fill the window first, so every record below refits a full ring.
    for (; k * blockMs < OutputClock::kWindowMs + 1000; ++k)
        clock.Record(k * blockMs + late(), k * frames);
    for (auto _ : state) {
        clock.Record(k * blockMs + late(), k * frames);
        ++k;
    }
}
BENCHMARK(BM_OutputClockRecord)->Arg(64)->Arg(256)->Arg(512)->Arg(2048);

void BM_OutputClockFrameFor(benchmark::State& state) {
    OutputClock clock;
    clock.Reset(48000);
    for (int64_t k = 0; k < 2000; ++k)
        clock.Record(k * 512 / 48.0, k * 512);
    double due = 20000;
    for (auto _ : state) {
        benchmark::DoNotOptimize(clock.FrameFor(due, 608, 0));
        due += 0.25;
    }
}
BENCHMARK(BM_OutputClockFrameFor);

} // namespace
} // namespace zeltra
