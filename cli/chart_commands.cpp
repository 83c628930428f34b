/*
 * Prints what the chart readers find: info as lines of text, dump and summary as one JSON object,
 * scan as one JSON line for each chart. Info and dump load the chart through LoadChart with
 * NullChartResources, while summary and scan use the summary readers. SummaryJson is shared by the
 * three JSON commands, so the header fields look alike in all of them. Complaints go to stderr and
 * results to stdout, or to the stream given to RunScan, and the exit code tells the outcome.
 */
#include "cli/chart_commands.h"

#include "chart/chart_loader.h"
#include "chart/chart_summary_reader.h"
#include "chart/numbers.h"
#include "cli/json.h"
#include "playlist/file_search.h"
#include "playlist/summary_job.h"

#include <array>
#include <optional>

#include <cstdio>
#include <filesystem>
#include <memory>

namespace zeltra::cli {

using std::to_string;

// With null details, as RunDump passes, the object ends at ChartPath. Otherwise the extra fields
// are built first but joined on last, so the common fields keep their places.
std::string SummaryJson(const ChartSummary& h, const ChartDetails* details) {
    std::string extra;
    if (details)
        extra = ",\"StageFile\":" + JsonString(details->StageFile) +
                ",\"Banner\":" + JsonString(details->Banner) +
                ",\"SubTitle\":" + JsonString(details->SubTitle) +
                ",\"SubArtist\":" + JsonString(details->SubArtist) +
                ",\"Difficulty\":" + to_string(static_cast<int32_t>(details->Level));
    return "{\"Title\":" + JsonString(h.Title) + ",\"Artist\":" + JsonString(h.Artist) +
           ",\"Genre\":" + JsonString(h.Genre) + ",\"Bpm\":" + JsonNumber(h.Bpm) +
           ",\"Player\":" + to_string(h.Player) + ",\"PlayLevel\":" + to_string(h.PlayLevel) +
           ",\"MidiFile\":" + JsonString(h.MidiFile) + ",\"Rank\":" + to_string(h.Rank) +
           ",\"VolWav\":" + to_string(h.VolWav) + ",\"Total\":" + to_string(h.Total) +
           ",\"LengthMs\":" + to_string(h.LengthMs) + ",\"ChartPath\":" + JsonString(h.ChartPath) +
           extra + "}";
}

namespace {

// fwrite takes the length and no format, so neither a NUL byte nor a percent sign in the text can
// cut or change the output.
void PrintOut(const std::string& text) {
    std::fwrite(text.data(), 1, text.size(), stdout);
}

// [["01",124.5],...]: every definition the chart made, by its base-36 name.
std::string DefinitionsJson(const std::array<std::optional<double>, kTimingSlotCount>& values) {
    std::string out = "[";
    for (int k = 0; k < kTimingSlotCount; ++k) {
        const auto& value = values[static_cast<size_t>(k)];
        if (!value)
            continue;
        // `out` holds only "[" until the first pair is added, so its size tells whether a comma is
        // due. The slot number k could not tell that, because undefined slots are skipped.
        out += (out.size() > 1 ? ",[" : "[") + JsonString(Base36PairName(k)) + "," +
               JsonNumber(*value) + "]";
    }
    return out + "]";
}

// Both arguments must already be JSON text: they are joined without quoting or escaping, which is
// why RunDump passes booleans as the words true and false.
std::string PairJson(const std::string& a, const std::string& b) {
    return "[" + a + "," + b + "]";
}

std::string LengthText(int32_t ms) {
    // Rounds to the nearest second, in 64 bits so that adding 500 cannot overflow. 124500 ms
    // becomes 125 seconds, printed as 2:05.
    const long long seconds = (static_cast<long long>(ms) + 500) / 1000;
    char text[32];
    std::snprintf(text, sizeof text, "%lld:%02lld", seconds / 60, seconds % 60);
    return text;
}

void ReportMissing(const std::string& path) {
    std::fprintf(stderr, "zeltra-cli: cannot read chart file '%s'\n", path.c_str());
}

} // namespace

int RunInfo(const std::string& chartPath, RandomChoice random) {
    Log log;
    StderrLogSink sink;
    log.AddSink(&sink);
    NullChartResources devices;
    auto chart = std::make_unique<Chart>();
    ChartLoadContext context{*chart, log, devices};
    context.options.Random = random;
    // A result below 0 means that the file could not be read, 0 that it holds no objects, and
    // above 0 that it has some.
    const int result = LoadChart(context, chartPath);
    if (result < 0) {
        ReportMissing(chartPath);
        return 1;
    }
    const ChartSummary& h = chart->header;
    std::printf("Title:   %s\n", h.Title.c_str());
    std::printf("Artist:  %s\n", h.Artist.c_str());
    std::printf("Genre:   %s\n", h.Genre.c_str());
    std::printf("BPM:     %s\n", JsonNumber(h.Bpm).c_str());
    std::printf("Level:   %d\n", h.PlayLevel);
    std::printf("Rank:    %d\n", h.Rank);
    std::printf("Notes:   1P %d, 2P %d\n", chart->TotalNotes[0], chart->TotalNotes[1]);
    std::printf("Length:  %s\n", LengthText(h.LengthMs).c_str());
    std::printf("BMS-ID:  %d\n", chart->BmsId);
    // The header lines are already out at this point, since a chart without objects can still have
    // a title and a tempo. Code 2 tells this case from an unreadable file, which gives 1.
    if (result == 0) {
        std::fprintf(stderr, "zeltra-cli: '%s' holds no objects\n", chartPath.c_str());
        return 2;
    }
    return 0;
}

// Prints the JSON even when the load fails, so that the result field and the collected log lines
// can be read from it; the exit code is then 1. A chart without objects gives 0 here, unlike in
// RunInfo, and shows only as a result of 0.
int RunDump(const std::string& chartPath, RandomChoice random) {
    Log log;
    CollectingLogSink sink;
    log.AddSink(&sink);
    NullChartResources devices;
    auto chart = std::make_unique<Chart>();
    ChartLoadContext context{*chart, log, devices};
    context.options.Random = random;
    const int result = LoadChart(context, chartPath);

    const Chart& c = *chart;
    std::string out = "{\"result\":" + to_string(result) + ",\"header\":" + SummaryJson(c.header);
    out += ",\"ObjectCount\":" + to_string(c.ObjectCount());
    out += ",\"MaxMeasure\":" + to_string(c.MaxMeasure);
    out += ",\"TotalNotes\":" + PairJson(to_string(c.TotalNotes[0]), to_string(c.TotalNotes[1]));
    out += ",\"HasNotes\":" +
           PairJson(c.HasNotes[0] ? "true" : "false", c.HasNotes[1] ? "true" : "false");
    out += ",\"SideOwner\":" + PairJson(to_string(c.SideOwner[0]), to_string(c.SideOwner[1]));
    out += ",\"BmsId\":" + to_string(c.BmsId);
    out += ",\"GaugeStep\":" + PairJson(JsonNumber(c.GaugeStep[0]), JsonNumber(c.GaugeStep[1]));
    out += ",\"ScoreUnit\":" + PairJson(JsonNumber(c.ScoreUnit[0]), JsonNumber(c.ScoreUnit[1]));
    out += ",\"Objects\":[";
    for (int32_t k = 0; k < c.ObjectCount(); ++k) {
        const ChartObject& o = c.Objects[k];
        // Rows have no field names, so a reader of the dump goes by order: measure, position,
        // measure offset, channel, value. Adding a field anywhere but at the end would shift the
        // others.
        out += (k ? ",[" : "[") + to_string(o.Measure) + "," + JsonNumber(o.Position) + "," +
               to_string(o.MeasureOffset) + "," + to_string(o.Channel) + "," + to_string(o.Value) +
               "]";
    }
    out += "],\"KeySoundChanges\":[";
    for (int32_t k = 0; k < c.KeySoundChangeCount(); ++k) {
        const KeySoundChange& change = c.KeySoundChanges[k];
        out += (k ? ",[" : "[") + to_string(change.Channel) + "," + JsonNumber(change.Position) +
               "," + to_string(change.Value) + "]";
    }
    // Start and End are indices into the chart's Objects, and so into the rows of "Objects" above.
    out += "],\"LongNotes\":[";
    for (size_t k = 0; k < c.LongNotes.size(); ++k)
        out += (k ? ",[" : "[") + to_string(c.LongNotes[k].Start) + "," +
               to_string(c.LongNotes[k].End) + "]";
    out += "],\"LongNoteMode\":" + to_string(c.LongNoteModeWritten);
    out += ",\"BpmDefinitions\":" + DefinitionsJson(c.Timing.Bpm);
    out += ",\"StopDefinitions\":" + DefinitionsJson(c.Timing.Stop);
    out += ",\"log\":" + JsonStringArray(sink.lines) + "}\n";
    PrintOut(out);
    if (result < 0) {
        ReportMissing(chartPath);
        return 1;
    }
    return 0;
}

int RunSummary(const std::string& chartPath, RandomChoice random) {
    ChartSummary entry;
    ChartDetails details;
    if (!loadBMS(chartPath, entry, details, random)) {
        ReportMissing(chartPath);
        return 1;
    }
    PrintOut(SummaryJson(entry, &details) + "\n");
    return 0;
}

int RunScan(const std::string& folder, RandomChoice random, std::FILE* out) {
    std::error_code ec;
    // The overload with an error code gives false for a missing folder or one that cannot be
    // examined, where the other overload could throw.
    if (!std::filesystem::is_directory(folder, ec)) {
        std::fprintf(stderr, "zeltra-cli: '%s' is not a folder\n", folder.c_str());
        return 1;
    }
    std::vector<std::string> FoundFiles;
    SearchFilesRecursive(folder, kChartPatterns, FoundFiles);
    // The list is moved into the job, so from here on the paths come from job.Path. Result k
    // belongs to path k, and that pairing lets an unreadable chart be named below.
    SummaryJob job(std::move(FoundFiles), 0, random);
    job.Wait();
    int code = 0;
    std::string text;
    const std::vector<SummaryResult> results = job.Take();
    for (size_t k = 0; k < results.size(); ++k) {
        // An unreadable chart sets the exit code but does not end the scan. Its line is still
        // written, so the output keeps one line for each result.
        const SummaryResult& result = results[k];
        // The entry a play list would hold: an empty one for a chart that cannot be read.
        if (!result.read) {
            ReportMissing(job.Path(k));
            code = 1;
        }
        text += SummaryJson(result.entry, &result.details);
        text += '\n';
    }
    std::fwrite(text.data(), 1, text.size(), out);
    return code;
}

} // namespace zeltra::cli
