#include "chart/chart_summary_reader.h"

#include "base/regular_file.h"
#include "chart/bms_text.h"
#include "chart/channel_line.h"
#include "chart/detail_fields.h"
#include "chart/header_fields.h"
#include "chart/measure_grid.h"
#include "chart/numbers.h"
#include "chart/object_sort.h"
#include "chart/random_branches.h"
#include "chart/starting_tempo.h"
#include "chart/tempo_map.h"
#include "chart/timing_definitions.h"

#include <memory>
#include <optional>
#include <vector>

namespace zeltra {

namespace {

struct SummaryScan {
    MeasureGrid grid;
    TimingDefinitions timing;
    int32_t highestMeasure = 0;
    // Tempo changes, stops and separators; their Position holds the share of their measure
    // until the measure lengths are known. It grows as needed, so that charts with more
    // measures or tempo changes than a fixed table would hold still get a correct estimate.
    std::vector<ChartObject> objects;
};

void ReadChannelLine(std::string_view text, SummaryScan& scan) {
    const ChannelLine line = ParseChannelLine(text);
    if (line.measure > scan.highestMeasure)
        scan.highestMeasure = line.measure;
    if (line.channel == kChannelMeasureLength) {
        scan.grid.SetLength(line.measure, LeadingNumber(line.data));
    } else if (IsTimingChannel(line.channel)) {
        ForEachDataPair(line.data, [&](int32_t offset, double fraction, std::string_view pair) {
            scan.objects.push_back({line.measure, fraction, offset, line.channel,
                                    PairValue(line.channel, pair, false), kFalse});
        });
    }
}

} // namespace

bool loadBMS(const std::string& path, ChartSummary& entry, RandomChoice random) {
    ChartDetails unused;
    return loadBMS(path, entry, unused, random);
}

bool loadBMS(const std::string& path, ChartSummary& entry, ChartDetails& details,
             RandomChoice random) {
    const auto bytes = ReadFileBytes(path);
    if (!bytes)
        return false;
    entry.ChartPath = path;

    // About 40 KB of definitions and measure tables: kept off the stack of the list's threads.
    auto scan = std::make_unique<SummaryScan>();
    RandomBranches branches(random);
    ForEachChartCommandLine(*bytes, [&](std::string_view line) {
        if (line.empty() || !branches.Take(line))
            return;
        if (line[0] >= '0' && line[0] <= '9') {
            ReadChannelLine(line, *scan);
            return;
        }
        // The sound and picture slots (most of a chart's other lines) name nothing a summary
        // holds.
        if (const ShortKey key(line); key == "WAV" || key == "BMP")
            return;
        if (!ApplyTimingDefinition(line, scan->timing) &&
            ApplyDetailField(line, details) == DetailLine::Other)
            ApplyHeaderField(line, entry);
    });

    scan->grid.Complete();
    for (ChartObject& object : scan->objects)
        object.Position = scan->grid.PositionOf(object.Measure, object.Position);
    for (int32_t m = 0; m <= scan->highestMeasure; ++m)
        scan->objects.push_back({m, scan->grid.Start(m), 0, kChannelSeparator, 0, kFalse});
    SortObjectsByPosition(scan->objects.data(), static_cast<int32_t>(scan->objects.size()));

    const TempoMap map(scan->objects.data(), static_cast<int32_t>(scan->objects.size()),
                       StartingTempo(entry), scan->timing);
    if (const auto time = map.TimeAt(scan->objects.back().Position))
        if (const auto length = ToWhole32(*time))
            entry.LengthMs = *length;
    return true;
}

} // namespace zeltra
