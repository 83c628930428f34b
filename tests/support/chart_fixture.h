#pragma once
// Loads a chart written from text into a fresh Chart with a collecting log.

#include "chart/chart_loader.h"
#include "tests/support/recording_resources.h"
#include "tests/support/temp_dir.h"

#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace zeltra::test {

struct LoadedChart {
    TempDir dir;
    std::unique_ptr<Chart> chart = std::make_unique<Chart>();
    Log log;
    CollectingLogSink sink;
    RecordingChartResources resources;
    ChartLoadOptions options;
    // The load's digest of the file's bytes (Chart::FileDigest); none by default.
    std::function<ChartDigest(std::string_view bytes)> digest;
    int result = 0;
    int missingFiles = 0;

    LoadedChart() { log.AddSink(&sink); }

    int Load(const std::string& path) {
        ChartLoadContext context{*chart, log, resources, options};
        context.digest = digest;
        result = LoadChart(context, path);
        missingFiles = context.missingFiles;
        return result;
    }
    int LoadText(std::string_view bytes, const std::string& name = "chart.bms") {
        return Load(dir.Write(name, bytes));
    }
    const ChartObject& Object(int k) const { return chart->Objects[static_cast<size_t>(k)]; }
};

} // namespace zeltra::test
