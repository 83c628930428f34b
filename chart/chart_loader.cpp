#include "chart/chart_loader.h"

#include "base/file_name.h"
#include "base/regular_file.h"
#include "chart/bms_text.h"
#include "chart/channel_line.h"
#include "chart/detail_fields.h"
#include "chart/file_lookup.h"
#include "chart/header_fields.h"
#include "chart/key_sound_changes.h"
#include "chart/long_notes.h"
#include "chart/measure_grid.h"
#include "chart/numbers.h"
#include "chart/object_sort.h"
#include "chart/random_branches.h"
#include "chart/slot_base.h"
#include "chart/starting_tempo.h"
#include "chart/tempo_map.h"
#include "chart/timing_definitions.h"

#include <array>
#include <cmath>
#include <filesystem>
#include <optional>
#include <span>

namespace zeltra {

namespace {

// Everything one load works with besides the chart itself.
class Compiler {
public:
    // The random callback captures this, so a Compiler must stay where it was built: a copy or
    // move would leave the callback pointing at the old object. finder_ is built from the member
    // folder_, which therefore has to stay declared before it.
    Compiler(ChartLoadContext& context, std::string folder, bool base36Slots)
        : ctx_(context), chart_(context.chart), folder_(std::move(folder)), finder_(folder_),
          base36_(base36Slots), branches_(context.options.Random, [this](int32_t drawn, int32_t n) {
              ctx_.log.WriteLog("  random: " + std::to_string(drawn) + " of " + std::to_string(n));
          }) {}

    // Each non-empty line goes through branches_.Take, even those it then refuses, because the
    // branch commands themselves arrive here as lines. A refused line has no effect at all: no
    // measure, no file load, no header field.
    void CompileLine(std::string_view line) {
        if (line.empty() || !branches_.Take(line))
            return;
        if (line[0] >= '0' && line[0] <= '9')
            CompileChannelLine(line);
        else
            CompileHeaderLine(line);
    }

    // Once every line is read: the measure lengths are known, so each object's share of its
    // measure (held in Position until now) becomes its exact position. Tempo changes that
    // name no tempo above 0 and stops that name no #STOPxx change nothing: they leave the
    // list, with one log line for each kind.
    // Long notes join the list here too, as their notes and ends. Only now does the chart get
    // its objects: until then it has none, whatever runs while the load waits for its files.
    void PlaceObjects() {
        grid_.Complete();
        bool tempoDropped = false;
        bool stopDropped = false;
        chart_.Objects = std::move(objects_);
        std::vector<ChartObject>& objects = chart_.Objects;
        size_t kept = 0;
        for (ChartObject& object : objects) {
            if (IsTimingChannel(object.Channel) && !TimingObjectIsValid(object, chart_.Timing)) {
                (object.Channel == kChannelStop ? stopDropped : tempoDropped) = true;
                continue;
            }
            object.Position = grid_.PositionOf(object.Measure, object.Position);
            objects[kept++] = object;
        }
        objects.resize(kept);
        // #LNTYPE 2 needs each pair's slot in its measure first.
        for (std::vector<ChartObject>* written : {&invisible_, &longNotes_})
            for (ChartObject& object : *written)
                object.Position = grid_.PositionOf(object.Measure, object.Position);
        std::stable_sort(
            invisible_.begin(), invisible_.end(),
            [](const ChartObject& a, const ChartObject& b) { return a.Position < b.Position; });
        if (lnType_ == 2) {
            for (size_t k = 0; k < longNotes_.size(); ++k)
                longNoteEnds_[k] = grid_.PositionOf(longNotes_[k].Measure, longNoteEnds_[k]);
            longNotes_ = LongNoteRuns(std::move(longNotes_), longNoteEnds_);
        }
        if (!longNotes_.empty())
            CountNotes(AppendLongNotePairs(std::move(longNotes_), objects), 1);
        if (tempoDropped)
            ctx_.log.WriteLog("  Err: tempo change without a tempo above 0, ignored.");
        if (stopDropped)
            ctx_.log.WriteLog("  Err: stop without a #STOP definition, ignored.");
    }

    void AddSeparators() {
        for (int32_t m = 0; m <= chart_.MaxMeasure; ++m)
            chart_.Objects.push_back({m, grid_.Start(m), 0, kChannelSeparator, 0, kFalse});
    }

    // Each line's file into its slot, in line order: a later line for the same slot wins,
    // also when its file could not be decoded.
    void FillSlots(LoadedFiles& files) {
        for (SoundLoad& load : files.sounds) {
            WavSlot& target = chart_.Wav[static_cast<size_t>(load.slot)];
            target.Buffer = std::move(load.sound.Buffer);
            if (target.Buffer) {
                target.Bytes = load.sound.Bytes;
                target.Frequency = load.sound.Frequency;
            }
        }
        for (PictureLoad& load : files.pictures) {
            BmpSlot& target = chart_.Bmp[static_cast<size_t>(load.slot)];
            target.Surface = std::move(load.picture.Surface);
            if (target.Surface)
                target.SourceRect = {0, 0, load.picture.Width, load.picture.Height};
        }
    }

    // In the sorted list: #LNOBJ markers become the ends of the notes before them.
    void MarkLongNoteObjectEnds() {
        // A marker sits on a note channel and was counted as a note when read, so each one that
        // becomes an end is taken off again: a note and its marker count 2 at first and 1 after
        // this.
        if (lnObj_)
            CountNotes(MarkLongNoteEnds(chart_.Objects, *lnObj_), -1);
    }

    void BuildKeySoundChanges() {
        zeltra::BuildKeySoundChanges(chart_.Objects, invisible_, chart_.KeySoundChanges);
    }

    int missingFiles() const { return missing_; }

    // The title picture and the banner are shown by the window, not loaded here; a name that
    // finds no file is told all the same.
    void CheckHeaderPictures() {
        const std::pair<const char*, const std::string*> pictures[] = {
            {"#STAGEFILE", &chart_.details.StageFile}, {"#BANNER", &chart_.details.Banner}};
        for (const auto& [command, name] : pictures)
            if (!name->empty() && !finder_.Find(*name))
                ctx_.log.WriteLog("  Err: " + std::string(command) + " " + *name + " not found.");
    }

private:
    void Append(const ChartObject& object) { objects_.push_back(object); }

    // sign is 1 to add notes and -1 to take them back. HasNotes is only ever raised here, so
    // taking notes back does not clear a side's flag.
    void CountNotes(const NotesPerSide& notes, int32_t sign) {
        for (size_t side = 0; side < 2; ++side) {
            chart_.TotalNotes[side] += sign * notes[side];
            if (notes[side] > 0 && sign > 0)
                chart_.HasNotes[side] = kTrue;
        }
    }

    // The same two characters name different slots in each base: "1A" is 1 x 16 + 10 = 26 in
    // hexadecimal and 1 x 36 + 10 = 46 in base 36.
    int32_t SlotOf(std::string_view pair) const {
        return base36_ ? Base36LeadingValue(pair) : HexPairValue(pair);
    }

    void CompileChannelLine(std::string_view text) {
        const ChannelLine line = ParseChannelLine(text);
        const int32_t m = line.measure;
        const int32_t c = line.channel;
        if (m > chart_.MaxMeasure)
            chart_.MaxMeasure = m;

        if (c == kChannelMeasureLength) {
            if (const auto length = ParseNumber(TrimSpaces(line.data)))
                grid_.SetLength(m, *length);
            return;
        }
        const bool kept = c == kChannelBackground || IsTimingChannel(c) || c == kChannelBgaBase ||
                          c == kChannelBgaPoor || c == kChannelBgaLayer || IsNoteChannel(c);
        const bool invisible = IsInvisibleNoteChannel(c);
        const bool longNote = IsLongNoteChannel(c);
        if (!kept && !invisible && !longNote)
            return;
        const double pairs = static_cast<double>(line.data.size() / 2);
        ForEachDataPair(line.data, [&](int32_t offset, double fraction, std::string_view pair) {
            const ChartObject object{m, fraction, offset, c, PairValue(c, pair, base36_), kFalse};
            if (invisible) {
                invisible_.push_back(object);
                invisible_.back().Channel -= 20;
                return;
            }
            if (longNote) {
                longNotes_.push_back(object);
                // Where the pair's slot ends, as a share of the measure (for #LNTYPE 2).
                longNoteEnds_.push_back((std::round(fraction * pairs) + 1) / pairs);
                return;
            }
            if (IsNoteChannel(c)) {
                const size_t side = static_cast<size_t>(SideOfChannel(c) - 1);
                chart_.HasNotes[side] = kTrue;
                ++chart_.TotalNotes[side];
            }
            Append(object);
        });
    }

    void CompileHeaderLine(std::string_view line) {
        if (ApplyTimingDefinition(line, chart_.Timing))
            return;
        const std::string key = HeaderKey(line);
        if (key == "WAV") {
            if (!ctx_.options.NoWAV)
                LoadSound(SlotOf(Slice(line, 3, 2)), TrimSpaces(FromColumn(line, 7)));
        } else if (key == "BMP") {
            if (!ctx_.options.NoBGA)
                LoadPicture(SlotOf(Slice(line, 3, 2)), TrimSpaces(FromColumn(line, 7)));
        } else if (key == "LNO" && UpperAscii(Slice(line, 0, 6)) == "LNOBJ ") {
            ReadLongNoteObject(TrimSpaces(FromColumn(line, 7)));
        } else if (key == "LNT" && UpperAscii(Slice(line, 0, 7)) == "LNTYPE ") {
            if (const auto type = ReadLongNoteNumber(line, "#LNTYPE", 2))
                lnType_ = *type;
        } else if (key == "LNM" && UpperAscii(Slice(line, 0, 7)) == "LNMODE ") {
            if (const auto mode = ReadLongNoteNumber(line, "#LNMODE", kLongNoteModeHcn))
                chart_.LongNoteModeWritten = *mode;
        } else if (const DetailLine detail = ApplyDetailField(line, chart_.details);
                   detail != DetailLine::Other) {
            if (detail == DetailLine::BadDifficulty)
                ctx_.log.WriteLog("  Err: #DIFFICULTY " +
                                  std::string(TrimSpaces(FromColumn(line, 12))) +
                                  " is not a number from 1 to 5, ignored.");
        } else if (ApplyHeaderField(line, chart_.header)) {
            if (key == "MID")
                ctx_.log.WriteLog("  sorry, MIDIfile is not support.");
            else if (key == "RAN" && ParseWhole(TrimSpaces(FromColumn(line, 6))))
                chart_.RankWritten = true;
        }
    }

    // "#LNOBJ xx": its value read like the note values it is compared with.
    void ReadLongNoteObject(std::string_view value) {
        const bool digit =
            !value.empty() && (base36_ ? Base36Digit(value[0]) : HexDigit(value[0])) >= 0;
        if (digit)
            lnObj_ = SlotOf(value);
    }

    // "#LNTYPE n" and "#LNMODE n": a number from 1 to `highest`; anything else is logged and
    // changes nothing.
    std::optional<int32_t> ReadLongNoteNumber(std::string_view line, const char* name,
                                              int32_t highest) {
        const std::string_view text = TrimSpaces(FromColumn(line, 8));
        const auto number = ParseWhole(text);
        if (number && *number >= 1 && *number <= highest)
            return number;
        ctx_.log.WriteLog("  Err: " + std::string(name) + " " + std::string(text) +
                          " is not a number from 1 to " + std::to_string(highest) + ", ignored.");
        return std::nullopt;
    }

    std::optional<std::string> Locate(std::string_view name, bool sound) {
        auto found = finder_.Find(name);
        // Charts are often shipped with compressed sounds while their lines still say ".wav",
        // and with pictures and movies converted to another format under the old name: a file
        // that does not exist as named is looked for with the other extensions of its kind, by
        // every load, so that the missing count is what the device layer really misses.
        if (!found && sound)
            found = FindWithOtherExtension(name, kSoundExtensions);
        else if (!found)
            found = FindWithOtherExtension(name, kPictureExtensions);
        if (!found) {
            ++missing_;
            return std::nullopt;
        }
        return found->string();
    }

    static constexpr const char* kSoundExtensions[] = {".ogg", ".flac", ".wav"};
    static constexpr const char* kPictureExtensions[] = {
        ".bmp", ".png", ".jpg", ".mpg", ".mpeg", ".wmv", ".mp4", ".avi", ".webm", ".m1v", ".m2v"};

    std::optional<std::filesystem::path>
    FindWithOtherExtension(std::string_view name, std::span<const char* const> extensions) {
        const size_t dot = name.find_last_of('.');
        const size_t slash = name.find_last_of("\\/");
        const bool hasExtension =
            dot != std::string_view::npos && (slash == std::string_view::npos || dot > slash);
        const std::string_view stem = hasExtension ? name.substr(0, dot) : name;
        const std::string current = hasExtension ? UpperAscii(name.substr(dot)) : std::string();
        for (const char* extension : extensions) {
            if (UpperAscii(extension) == current)
                continue;
            if (auto found = finder_.Find(std::string(stem) + extension))
                return found;
        }
        return std::nullopt;
    }

    void LoadSound(int slot, std::string_view name) {
        if (const auto file = Locate(name, true))
            ctx_.resources.LoadSound(slot, *file, ctx_.options.RealHiSpeed);
    }

    void LoadPicture(int slot, std::string_view name) {
        const auto file = Locate(name, false);
        if (!file)
            return;
        // By the name found: "a.bmp" may have been found as "a.png".
        const bool direct =
            file->size() >= 3 && UpperAscii(file->substr(file->size() - 3)) == "BMP";
        ctx_.resources.LoadPicture(slot, *file, direct);
    }

    ChartLoadContext& ctx_;
    Chart& chart_;
    std::string folder_;
    ChartFileFinder finder_;
    MeasureGrid grid_;
    bool base36_;
    RandomBranches branches_;
    std::vector<ChartObject> objects_;   // as compiled, until PlaceObjects
    std::vector<ChartObject> invisible_; // on their lane channels
    std::vector<ChartObject> longNotes_; // channels 51-69, as written
    std::vector<double> longNoteEnds_;   // per entry of longNotes_: where its slot ends
    int32_t lnType_ = 1;
    std::optional<int32_t> lnObj_;
    int missing_ = 0;
};

// Clears what a load refills. The header goes too, so that one chart's fields never leak
// into the next; the default total then does not depend on the previous chart either.
void ResetChart(Chart& chart) {
    chart.Objects.clear();
    chart.LongNotes.clear();
    chart.LongNoteOf.clear();
    chart.LongNoteReach.clear();
    chart.LongNoteModeWritten = 0;
    chart.RankWritten = false;
    chart.Timeline = TempoMap();
    chart.KeySoundChanges.clear();
    chart.MaxMeasure = 0;
    chart.TotalNotes = {0, 0};
    chart.HasNotes = {kFalse, kFalse};
    chart.SideOwner = {0, 1};
    chart.BmsId = 0;
    chart.GaugeStep = {0, 0};
    chart.ScoreUnit = {0, 0};
    for (WavSlot& slot : chart.Wav)
        slot = WavSlot{};
    for (BmpSlot& slot : chart.Bmp)
        slot = BmpSlot{};
    chart.header = ChartSummary{};
    chart.details = ChartDetails{};
    chart.FileDigest = ChartDigest{};
    chart.Timing = TimingDefinitions{};
    chart.SlotCount = kHexSlotCount;
}

// The time from the start to the last object at speed 1.0, through every tempo change and
// stop; nothing when it does not fit 32 bits.
std::optional<int32_t> ComputeLengthMs(const Chart& chart) {
    const auto time = chart.Timeline.TimeAt(chart.Objects.back().Position);
    return time ? ToWhole32(*time) : std::nullopt;
}

std::optional<int32_t> ComputeBmsId(const Chart& chart) {
    const ChartSummary& h = chart.header;
    // The note product wraps like 32-bit integer arithmetic.
    const uint32_t notes = uint32_t(chart.TotalNotes[0]) + uint32_t(chart.TotalNotes[1]);
    // With 500 notes in the two totals, level 7, rank 2 and tempo 150 the result is 500 x 8 + 3 x
    // 150 = 4450. Only the product wraps; the final sum is a double, and gives nothing if it does
    // not convert to 32 bits.
    const auto product = static_cast<int32_t>(notes * (uint32_t(h.PlayLevel) + 1u));
    return ToWhole32(product + (double(h.Rank) + 1.0) * double(h.Bpm));
}

} // namespace

int LoadChart(ChartLoadContext& context, const std::string& path) {
    context.missingFiles = 0;
    if (!context.log.FileExists(path))
        return -1;
    return LoadChartBytes(context, path, ReadFileBytes(path).value_or(std::string()));
}

int LoadChartBytes(ChartLoadContext& context, const std::string& path, std::string_view bytes) {
    Log& log = context.log;
    Chart& chart = context.chart;
    context.missingFiles = 0;
    log.ReplaceLogText("\r\n\r\n\r\n\r\n\r\n\r\n");
    log.WriteLog("BMS load --------");
    log.SetTitle("loading...");
    log.WriteLog("  file exist...");

    const std::string folder = FolderOf(path);
    ResetChart(chart);
    if (context.playState)
        context.playState->ResetForChartLoad();
    context.resources.RecreateSurfaces();

    log.WriteLog("  loading bms...");
    if (context.digest)
        chart.FileDigest = context.digest(bytes);
    const std::string text = PrepareChartText(bytes);
    log.WriteLog("  compiling bms & file loading...");
    chart.header.ChartPath = path;
    log.WriteLog("  VRAM free: " + std::to_string(context.resources.FreeDisplayMemory()) + "bytes");

    const bool base36 = UsesBase36Slots(text);
    chart.SlotCount = base36 ? kSlotCount : kHexSlotCount;
    Compiler compiler(context, folder.empty() ? std::string(".") : folder, base36);
    ForEachCommandLine(text, [&](std::string_view line) { compiler.CompileLine(line); });
    std::optional<LoadedFiles> files = context.resources.FinishLoading();
    if (!files) {
        // A stop or another request while the files were decoding: nothing of this chart stays.
        ResetChart(chart);
        log.WriteLog("  loading stopped.");
        return kLoadCalledOff;
    }
    compiler.FillSlots(*files);
    for (const std::string& file : files->unopenedPictures)
        log.WriteLog("  Err: " + file + " is neither a picture nor a movie.");
    context.missingFiles =
        compiler.missingFiles() + static_cast<int>(files->unopenedPictures.size());
    compiler.PlaceObjects();

    if (chart.ObjectCount() == 0) {
        log.WriteLog("  Err: object not exists.");
        return 0;
    }

    if (!HasPlayableBpm(chart.header))
        log.WriteLog("  Err: no #BPM above 0, 130 used.");
    log.WriteLog("  adding separator...");
    compiler.AddSeparators();
    log.WriteLog("  sorting objects...");
    SortObjectsByPosition(chart.Objects.data(), chart.ObjectCount());
    compiler.MarkLongNoteObjectEnds();
    PairLongNotes(chart);

    chart.SideOwner = {0, 1};
    if (chart.header.Player == 3) {
        chart.SideOwner[1] = 0;
        chart.TotalNotes[0] += chart.TotalNotes[1];
    }
    log.WriteLog("  recaliculating objects position...");
    compiler.BuildKeySoundChanges();
    chart.Timeline = TempoMap(chart.Objects.data(), chart.ObjectCount(),
                              StartingTempo(chart.header), chart.Timing);

    log.WriteLog("BMSLoad complete.");
    if (context.missingFiles > 0)
        log.WriteLog("  missing files: " + std::to_string(context.missingFiles));
    compiler.CheckHeaderPictures();
    context.resources.ReloadRect();

    if (const auto length = ComputeLengthMs(chart))
        chart.header.LengthMs = *length;
    if (const auto id = ComputeBmsId(chart))
        chart.BmsId = *id;

    const int32_t lastPosition = ToWhole32Clamped(chart.Objects.back().Position);
    log.WriteLog("BMSInfo --------");
    log.WriteLog("* BMS-ID: " + std::to_string(chart.BmsId));
    log.WriteLog("* " + std::to_string(chart.ObjectCount()) + "objects, " +
                 std::to_string(chart.MaxMeasure) + "measures");
    log.WriteLog("* TotalNotes 1:" + std::to_string(chart.TotalNotes[0]) +
                 " 2:" + std::to_string(chart.TotalNotes[1]));
    log.WriteLog("* length " + std::to_string(chart.header.LengthMs) + "ms, " +
                 std::to_string(lastPosition) + "pixels");

    // Gauge steps were reset with the header, so the default total is a plain 200.
    if (chart.header.Total == 0)
        chart.header.Total = 200;
    for (size_t p = 0; p < 2; ++p) {
        // A player without notes keeps 0: nothing reads its units.
        if (chart.TotalNotes[p] == 0)
            continue;
        chart.GaugeStep[p] = static_cast<float>(double(chart.header.Total) / chart.TotalNotes[p]);
        chart.ScoreUnit[p] = 100000.0 / chart.TotalNotes[p];
    }

    const ChartSummary& h = chart.header;
    log.SetTitle("[" + h.Genre + "] " + h.Title + " / " + h.Artist);
    if (context.playState)
        context.playState->InitPlayTempo(StartingTempo(h), context.options.RealHiSpeed);
    return 1;
}

} // namespace zeltra
