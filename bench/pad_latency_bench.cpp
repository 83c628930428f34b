// From a controller's button to its judgement, through the program's own pad reader: SDL's
// virtual joystick stands in for the pad, a thread presses it on every note of a play, and for
// each press we take (a) how long after the button was set the reader stamped it (kept within
// 1 ms: the reader pumps every millisecond) and (b) how long after it the play judged it on the
// UI thread, where the frame sleep adds its wait. The stamp is read back from where the press
// was judged: at one tempo the judged position gives its tick exactly. The window is offscreen.

#include "app/application.h"
#include "app/command_bar.h"
#include "engine/realtime_ports.h"

#include <QAbstractButton>
#include <QApplication>
#include <QTimer>

#include <SDL.h>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <numeric>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

using namespace zeltra;

constexpr int kPresses = 300;
constexpr int kLanes = 4;             // buttons 0 to 3 play lanes 11 to 14
constexpr double kSpacingMs = 50;     // 150 BPM, 32 slots a measure: each lane every 200 ms
constexpr double kFirstNoteMs = 1600; // measure 1: the play settles in measure 0
constexpr double kHoldMs = 30;
constexpr double kNoPlayYet = -1e300;

std::string PressChart() {
    std::string chart = "#TITLE Pads\r\n#BPM 150\r\n";
    for (int lane = 0; lane < kLanes; ++lane) {
        for (int measure = 1; (measure - 1) * 32 < kPresses; ++measure) {
            std::string objects(64, '0');
            for (int slot = lane; slot < 32; slot += kLanes)
                if ((measure - 1) * 32 + slot < kPresses)
                    objects[static_cast<size_t>(2 * slot + 1)] = '1';
            char head[16];
            std::snprintf(head, sizeof head, "#%03d%d:", measure, 11 + lane);
            chart += head + objects + "\r\n";
        }
    }
    return chart;
}

// Each pressed note's judgement, by the press that made it: when it came and where the reader
// had stamped it. UI thread.
class PressJudgements final : public PlayObserver {
public:
    PressJudgements(PlaySession& s, const SteadyTicks& ticks) : s_(s), ticks_(ticks) {}
    void OnTempoChange(int32_t, double) override {}
    void OnJudgement(int32_t, int32_t, int32_t) override {}
    void OnNoteJudged(const NoteJudgement& j) override {
        if (!j.pressed) {
            ++missed;
            return;
        }
        const auto noteMs = s_.chart.Timeline.TimeAt(s_.chart.Objects[j.index].Position);
        const auto pressMs = s_.chart.Timeline.TimeAt(j.position);
        if (!noteMs || !pressMs)
            return;
        const long press = std::lround((*noteMs - kFirstNoteMs) / kSpacingMs);
        if (press < 0 || press >= kPresses)
            return;
        stampMs[static_cast<size_t>(press)] =
            s_.clock.AnchorTick + (*pressMs - s_.clock.MapOffsetMs) / s_.options.RealHiSpeed +
            s_.options.JudgeOffsetMs;
        judgedMs[static_cast<size_t>(press)] = ticks_.Milliseconds();
    }

    std::vector<double> stampMs = std::vector<double>(kPresses, kNoPlayYet);
    std::vector<double> judgedMs = std::vector<double>(kPresses, kNoPlayYet);
    int missed = 0;

private:
    PlaySession& s_;
    const SteadyTicks& ticks_;
};

// Presses button `press % kLanes` on every note after the play's zero; notes when each was set.
void Press(SDL_Joystick* pad, const SteadyTicks& ticks, const std::atomic<double>& zeroTick,
           const std::atomic<bool>& stop, std::vector<std::atomic<double>>& setMs) {
    auto waitUntil = [&](double tick) {
        for (double left = tick - ticks.Milliseconds(); left > 0 && !stop;
             left = tick - ticks.Milliseconds())
            std::this_thread::sleep_for(
                std::chrono::microseconds(static_cast<int64_t>(std::min(left, 2.0) * 1000)));
    };
    while (!stop && zeroTick.load() == kNoPlayYet)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    for (int press = 0; press < kPresses && !stop; ++press) {
        const double due = zeroTick + kFirstNoteMs + press * kSpacingMs;
        waitUntil(due);
        setMs[static_cast<size_t>(press)] = ticks.Milliseconds();
        SDL_JoystickSetVirtualButton(pad, press % kLanes, SDL_PRESSED);
        waitUntil(due + kHoldMs);
        SDL_JoystickSetVirtualButton(pad, press % kLanes, SDL_RELEASED);
    }
}

struct Figures {
    std::vector<double> toStamp;
    std::vector<double> toJudged;
    int missed = 0;
};

Figures PlayPresses(int sleepMs, const std::filesystem::path& folder,
                    const std::filesystem::path& chart) {
    Figures figures;
    SDL_VirtualJoystickDesc desc{};
    desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
    desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
    desc.naxes = 2;
    desc.nbuttons = 8;
    desc.name = "Bench Pad";
    const int device = SDL_JoystickAttachVirtualEx(&desc);
    SDL_Joystick* pad = device >= 0 ? SDL_JoystickOpen(device) : nullptr;
    if (!pad) {
        std::fprintf(stderr, "pad_latency: no virtual joystick: %s\n", SDL_GetError());
        return figures;
    }
    std::vector<std::atomic<double>> setMs(kPresses);
    {
        StartOptions start;
        start.dataFolder = folder;
        Application app(std::move(start));
        app.Session().options.Sleep = sleepMs;
        app.Session().options.DontWait = true;
        app.Start(std::string());
        app.Window().commandBar->userPlayButton->click();
        const auto& ticks = static_cast<const SteadyTicks&>(app.Session().ports.ticks);
        PressJudgements judgements(app.Session(), ticks);
        app.Session().ports.observer = &judgements;

        // The play loop pumps events, so this timer runs during the play: it sees it start and
        // end.
        std::atomic<double> zeroTick{kNoPlayYet};
        std::atomic<bool> stop{false};
        QTimer watch;
        QObject::connect(&watch, &QTimer::timeout, [&] {
            const PlaySession& s = app.Session();
            if (zeroTick == kNoPlayYet && s.flags.Playing)
                zeroTick = s.clock.AnchorTick;
            else if (zeroTick != kNoPlayYet && !s.flags.Playing)
                QApplication::quit();
        });
        watch.start(1);
        QTimer::singleShot(120000, [] { QApplication::quit(); });
        std::thread presser([&] { Press(pad, ticks, zeroTick, stop, setMs); });
        app.Controller().RequestPlay(chart.string());
        QApplication::exec();
        stop = true;
        presser.join();
        app.Session().ports.observer = nullptr;
        for (size_t k = 0; k < kPresses; ++k) {
            if (judgements.judgedMs[k] == kNoPlayYet)
                continue;
            figures.toStamp.push_back(judgements.stampMs[k] - setMs[k]);
            figures.toJudged.push_back(judgements.judgedMs[k] - setMs[k]);
        }
        figures.missed = judgements.missed;
    }
    SDL_JoystickClose(pad);
    SDL_JoystickDetachVirtual(device);
    return figures;
}

double Mean(const std::vector<double>& v) {
    return v.empty() ? 0 : std::accumulate(v.begin(), v.end(), 0.0) / double(v.size());
}

double Percentile(std::vector<double> v, double p) {
    if (v.empty())
        return 0;
    std::sort(v.begin(), v.end());
    return v[static_cast<size_t>(p * double(v.size() - 1))];
}

void BM_PadPressToJudgement(benchmark::State& state) {
    const auto folder =
        std::filesystem::temp_directory_path() / ("zeltra-pad-latency-" + std::to_string(getpid()));
    std::filesystem::create_directories(folder);
    const auto chart = folder / "pads.bms";
    std::ofstream(chart, std::ios::binary) << PressChart();
    Figures figures;
    for (auto _ : state)
        figures = PlayPresses(static_cast<int>(state.range(0)), folder, chart);
    std::filesystem::remove_all(folder);
    if (figures.toJudged.empty()) {
        state.SkipWithError("no press was judged");
        return;
    }
    state.counters["presses"] = double(figures.toJudged.size());
    state.counters["missed"] = figures.missed;
    state.counters["stamp_mean_ms"] = Mean(figures.toStamp);
    state.counters["stamp_p99_ms"] = Percentile(figures.toStamp, 0.99);
    state.counters["stamp_max_ms"] = Percentile(figures.toStamp, 1.0);
    state.counters["judged_mean_ms"] = Mean(figures.toJudged);
    state.counters["judged_p99_ms"] = Percentile(figures.toJudged, 0.99);
    state.counters["judged_max_ms"] = Percentile(figures.toJudged, 1.0);
}
// The argument: the frame sleep in ms. One play of kPresses presses each.
BENCHMARK(BM_PadPressToJudgement)
    ->ArgName("sleep")
    ->Arg(0)
    ->Arg(16)
    ->Iterations(1)
    ->Unit(benchmark::kSecond);

} // namespace

int main(int argc, char** argv) {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    QApplication qt(argc, argv);
    benchmark::Initialize(&argc, argv);
    // The joystick layer stays up across the plays, so that the virtual pads can be attached
    // before each program's reader starts.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    if (SDL_InitSubSystem(SDL_INIT_JOYSTICK) != 0) {
        std::fprintf(stderr, "pad_latency: no joystick layer: %s\n", SDL_GetError());
        return 1;
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    SDL_QuitSubSystem(SDL_INIT_JOYSTICK);
    return 0;
}
