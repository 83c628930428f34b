#pragma once
// Compiles a BMS file into the one Chart: header, objects, sounds and pictures, sorted
// positions, key-sound changes, totals, length and BMS-ID, reporting each stage to the log.

#include "base/log_service.h"
#include "chart/chart.h"
#include "chart/chart_resources.h"
#include "chart/random_branches.h"

#include <functional>
#include <string>
#include <string_view>

namespace zeltra {

struct ChartLoadOptions {
    bool NoWAV = false;
    bool NoBGA = false;
    float RealHiSpeed = 1.0f;
    RandomChoice Random{};
};

// Play state outside the chart that a load resets and seeds; the engine implements it.
class PlayStateHooks {
public:
    virtual ~PlayStateHooks() = default;
    // The clock's base position and the recorded key-press count go back to 0.
    virtual void ResetForChartLoad() = 0;
    // The play tempo starts at the chart's starting tempo, played at `speed` (RealHiSpeed).
    virtual void InitPlayTempo(double chartTempo, double speed) = 0;
};

struct ChartLoadContext {
    Chart& chart;
    Log& log;
    ChartResources& resources;
    ChartLoadOptions options{};
    PlayStateHooks* playState = nullptr;
    // Names the chart by its file's bytes (Chart::FileDigest); none: the digest stays empty.
    std::function<ChartDigest(std::string_view bytes)> digest = nullptr;
    // Filled by the load: #WAV/#BMP files that were named but not found.
    int missingFiles = 0;
};

// The resources called the load off while it waited for its files (see FinishLoading): the
// chart is left empty, its path too.
constexpr int kLoadCalledOff = -2;

// 1 when the chart compiled, 0 when it compiled to no object, -1 when the file does not exist,
// kLoadCalledOff.
int LoadChart(ChartLoadContext& context, const std::string& path);

// The same for a chart whose bytes are already in memory: they are compiled as the file at
// `path`, which is not read; its folder is where the chart's sounds and pictures are looked for.
int LoadChartBytes(ChartLoadContext& context, const std::string& path, std::string_view bytes);

} // namespace zeltra
