#include "chart/chart_summary_reader.h"

#include "chart/bms_text.h"
#include "chart/channel_line.h"
#include "chart/header_fields.h"
#include "chart/numbers.h"
#include "chart/object_sort.h"

#include <array>
#include <optional>
#include <vector>

namespace zeltra {

namespace {

constexpr size_t kMeasureTableSize = 1025;

struct SummaryScan {
    std::array<float, kMeasureTableSize> measureLength{};
    int32_t highestMeasure = 0;
    // Tempo changes and separators. It grows as needed, so that charts with more measures or
    // tempo changes than a fixed table would hold still get a correct estimate.
    std::vector<ChartObject> objects;

    float outside = 1.0f;

    float& LengthOf(int32_t measure) {
        if (measure < 0 || static_cast<size_t>(measure) >= kMeasureTableSize)
            return outside = 1.0f;
        return measureLength[static_cast<size_t>(measure)];
    }
};

void ReadChannelLine(std::string_view text, SummaryScan& scan) {
    const ChannelLine line = ParseChannelLine(text);
    if (line.measure > scan.highestMeasure)
        scan.highestMeasure = line.measure;
    if (line.channel == kChannelMeasureLength) {
        scan.LengthOf(line.measure) = static_cast<float>(LeadingNumber(line.data));
    } else if (line.channel == kChannelTempo) {
        ForEachDataPair(line.data, [&](int32_t offset, int32_t value) {
            scan.objects.push_back({line.measure, line.measure * kUnitsPerMeasure + offset, offset,
                                    kChannelTempo, value, kFalse});
        });
    }
}

void PlaceObjects(SummaryScan& scan) {
    bool haveMeasure = false;
    int32_t current = 0;
    int32_t running = 0;
    for (ChartObject& object : scan.objects) {
        if (!haveMeasure || object.Measure != current) {
            if (haveMeasure)
                running = ToWhole32Clamped(running + 192.0 * scan.LengthOf(current));
            haveMeasure = true;
            current = object.Measure;
        }
        object.Position =
            ToWhole32Clamped(running + object.MeasureOffset * double(scan.LengthOf(current)));
    }
}

std::optional<int32_t> EstimateLengthMs(const SummaryScan& scan, float bpm) {
    const auto start = ToWhole16(bpm);
    if (!start || scan.objects.empty())
        return std::nullopt;
    double b = *start;
    double o = 0;
    for (const ChartObject& object : scan.objects) {
        if (object.Channel != kChannelTempo)
            continue;
        if (b == 0)
            return std::nullopt;
        const double v = object.Value;
        o = o - ((v - b) / 1250.0) * ((object.Position - o) / (b / 1250.0));
        b = v;
    }
    if (b == 0)
        return std::nullopt;
    const double last = scan.objects.back().Position;
    return ToWhole32(last * 1250.0 / b - o * 1250.0 / b);
}

} // namespace

bool loadBMS(const std::string& path, ChartSummary& entry) {
    const auto bytes = ReadFileBytes(path);
    if (!bytes)
        return false;
    const std::string text = PrepareChartText(*bytes);
    entry.ChartPath = path;

    SummaryScan scan;
    ForEachCommandLine(text, [&](std::string_view line) {
        if (line.empty())
            return;
        if (line[0] >= '0' && line[0] <= '9')
            ReadChannelLine(line, scan);
        else
            ApplyHeaderField(line, entry);
    });

    for (int32_t m = 0; m <= scan.highestMeasure; ++m) {
        float& length = scan.LengthOf(m);
        if (length == 0)
            length = 1.0f;
        scan.objects.push_back({m, m * kUnitsPerMeasure, 0, kChannelSeparator, 0, kFalse});
    }
    SortObjectsByPosition(scan.objects.data(), static_cast<int32_t>(scan.objects.size()));
    PlaceObjects(scan);
    if (const auto length = EstimateLengthMs(scan, entry.Bpm))
        entry.LengthMs = *length;
    return true;
}

} // namespace zeltra
