#pragma once
// One play session: the chart, the options and every piece of play state, with the ports the
// engine reaches the world through. A test builds a fresh one per case.

#include "base/log_service.h"
#include "chart/chart.h"
#include "chart/chart_loader.h"
#include "engine/engine_ports.h"
#include "engine/play_options.h"
#include "engine/play_state.h"
#include "engine/seek_bar_scale.h"

#include <array>
#include <string>

namespace zeltra {

struct EnginePorts {
    Log& log;
    TickSource& ticks;
    Sleeper& sleeper;
    EventPump& events;
    PeriodicTimer& timer;
    EngineSound& sound;
    FrameDrawer& frame;
    PlayWindow& window;
    ScoreLog& scoreLog;
    PlayObserver* observer = nullptr;
    // Hears of each play's start and of the end of each play the user played to its end (no
    // demo, no replay); none in the headless player.
    PlayResults* results = nullptr;
};

class PlaySession final : public PlayStateHooks {
public:
    PlaySession(Chart& chart, PlayOptions& options, EnginePorts ports)
        : chart(chart), options(options), ports(ports) {
        statusText.reserve(128);
    }

    // A chart load resets the clock's base and the recorded presses, and seeds the tempo.
    void ResetForChartLoad() override;
    void InitPlayTempo(double chartTempo, double speed) override;

    Chart& chart;
    PlayOptions& options;
    EnginePorts ports;

    PlayClock clock;
    LaneState lanes;
    std::array<PlayerScore, 2> scores{};
    PlayFlags flags;
    JudgeState judge;
    RecordState record;
    GaugeGraph gaugeGraph;
    double CurrentMeasure = 0;
    // How the seek bar's values map onto this chart's positions; set after each load.
    SeekBarScale seekBar;
    std::string statusText;
    // The final score of the last play the user played to its end; empty after any other play.
    // It stays the last thing on the status line until the next play starts.
    std::string resultText;
};

} // namespace zeltra
