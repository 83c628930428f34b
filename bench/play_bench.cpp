// A whole demo-mode play of a generated chart on a manual clock (1 ms per pass, null devices),
// the per-frame step alone when nothing falls due, and judging one key press at its own moment.

#include "bench/generated_chart.h"
#include "chart/chart_loader.h"
#include "chart/units.h"
#include "engine/headless_ports.h"
#include "engine/play_clock.h"
#include "engine/play_keys.h"
#include "engine/play_loop.h"
#include "engine/step_frame.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <memory>
#include <unistd.h>

namespace {

using namespace zeltra;

// Counts the starts and does nothing else, so no audio work enters the measured time.
class NullSound final : public EngineSound {
public:
    void StartSound(int, int32_t) override { ++starts; }
    void StopSound(int) override {}
    void SetSoundPosition(int, int32_t) override {}
    int32_t SoundPosition(int) override { return 0; }
    // Reports success, so the caller sees every frequency change as accepted.
    bool SetSoundFrequency(int, int32_t) override { return true; }
    long starts = 0;
};

struct Rig {
    Log log;
    ManualClock clock;
    ManualTimer timer;
    ScriptedEvents events{clock, timer, 1};
    NullSound sound;
    HeadlessDisplay display;
    HeadlessWindow window;
    CollectingScoreLog scoreLog;
    PlayOptions options;
    std::unique_ptr<Chart> chart = std::make_unique<Chart>();
    // The one clock fills two of the ports, so both read the same manual time.
    PlaySession session{
        *chart, options, {log, clock, clock, events, timer, sound, display, window, scoreLog}};

    explicit Rig(const std::string& text = bench::GenerateDenseChart()) {
        options.Sleep = 0;
        options.DontWait = true;
        options.DEMOMode = true;
        options.UserPlay = true;
        const auto dir = std::filesystem::temp_directory_path() /
                         ("zeltra-bench-play-" + std::to_string(::getpid()));
        std::filesystem::create_directories(dir);
        const auto file = dir / "chart.bms";
        std::ofstream(file, std::ios::binary) << text;
        NullChartResources devices;
        ChartLoadContext load{*chart, log, devices, {}, &session};
        LoadChart(load, file.string());
        for (WavSlot& slot : chart->Wav)
            slot.Buffer = std::make_shared<ChartSound>();
    }
};

// Argument 0: the dense chart; 1: the chart with 1000 tempo changes and 1000 stops; 2: 2000
// long notes; 3: 2000 taps where those long notes start.
std::string DemoChart(int64_t which) {
    switch (which) {
    case 0:
        return bench::GenerateDenseChart();
    case 1:
        return bench::GenerateTimingChart();
    default:
        return bench::GenerateLongNoteChart(which == 3);
    }
}

void BM_WholeDemoPlay(benchmark::State& state) {
    Rig rig(DemoChart(state.range(0)));
    long frames = 0;
    for (auto _ : state) {
        rig.clock.now = 0;
        double start = 0;
        Seek(rig.session, start, true);
        const int before = rig.display.frames;
        PlayLoop(rig.session);
        frames += rig.display.frames - before;
    }
    state.counters["StepFrames"] =
        benchmark::Counter(static_cast<double>(frames) / static_cast<double>(state.iterations()));
    state.counters["ns/StepFrame"] = benchmark::Counter(
        static_cast<double>(frames), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    state.counters["objects"] = rig.chart->ObjectCount();
}
BENCHMARK(BM_WholeDemoPlay)
    ->Arg(0)
    ->Arg(1)
    ->Arg(2)
    ->Arg(3)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(3)
    ->ReportAggregatesOnly(true);

void BM_StepFrameNothingDue(benchmark::State& state) {
    Rig rig;
    double start =
        96.0 * kUnitsPerMeasure; // the middle of measure 96: nothing falls due while time stands
    Seek(rig.session, start, true);
    StepFrame(rig.session);
    for (auto _ : state)
        StepFrame(rig.session);
}
BENCHMARK(BM_StepFrameNothingDue);

// A press in the middle of the dense chart: its position from the time line, the misses and
// lane targets brought up to it (a field of 480 rows), the note judged.
void BM_JudgeOnePress(benchmark::State& state) {
    Rig rig;
    rig.options.DEMOMode = false;
    double start = rig.chart->Objects[rig.chart->ObjectCount() / 2].Position;
    Seek(rig.session, start, true);
    StepFrame(rig.session);
    // The first lane the step gave a target; the press comes at that note's exact moment.
    int32_t lane = 11;
    while (lane <= 29 && rig.session.lanes.PendingNote[LaneIndex(lane)] < 0)
        ++lane;
    if (lane > 29) {
        state.SkipWithError("no lane has a target");
        return;
    }
    int32_t& pending = rig.session.lanes.PendingNote[LaneIndex(lane)];
    const int32_t target = pending;
    ChartObject& note = rig.chart->Objects[target];
    const double tick = rig.session.clock.AnchorTick + *rig.chart->Timeline.TimeAt(note.Position);
    rig.clock.now = static_cast<int32_t>(std::ceil(tick)); // handled just after it happened
    for (auto _ : state) {
        note.Judged = kFalse;
        pending = target;
        PressLane(rig.session, lane, tick);
        ReleaseLane(rig.session, lane);
    }
    if (note.Judged != kTrue)
        state.SkipWithError("the press judged nothing");
}
BENCHMARK(BM_JudgeOnePress);

} // namespace
