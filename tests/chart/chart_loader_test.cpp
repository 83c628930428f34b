/*
 * Loads small charts written as text and checks the compiled chart, the log lines and the resource
 * calls that result. The fixture holds the chart, a log with a collecting sink, a temp folder and
 * resources that record calls instead of decoding files. Positions count 192 units to a measure of
 * length 1.0, added up from the start of the chart, and most expected numbers follow from that. A
 * load returns 1 when there is something to play, 0 when there is nothing, -1 when the file is
 * missing, and kLoadCalledOff when it is stopped while waiting for files.
 */
#include "chart/chart_loader.h"

#include "tests/support/chart_fixture.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace zeltra {
namespace {

using test::LoadedChart;
using Lines = std::vector<std::string>;
// An object's exact position and its value.
using PosValue = std::pair<double, int32_t>;

// Flattens each object to measure, position, offset in the measure, channel and value, in that
// order, so that whole lists can be compared at once. A double holds any int32_t exactly, so
// nothing is lost.
std::vector<std::array<double, 5>> ObjectsOf(const Chart& chart) {
    std::vector<std::array<double, 5>> out;
    for (int32_t k = 0; k < chart.ObjectCount(); ++k) {
        const ChartObject& o = chart.Objects[k];
        out.push_back({double(o.Measure), o.Position, double(o.MeasureOffset), double(o.Channel),
                       double(o.Value)});
    }
    return out;
}

// Objects on one channel, as (position, value) pairs in list order.
std::vector<PosValue> OnChannel(const Chart& chart, int32_t channel) {
    std::vector<PosValue> out;
    for (int32_t k = 0; k < chart.ObjectCount(); ++k)
        if (chart.Objects[k].Channel == channel)
            out.emplace_back(chart.Objects[k].Position, chart.Objects[k].Value);
    return out;
}

// The four objects are two notes and the separators of measures 0 and 1. The last note sits at 192
// + 96 = 288, and 288 * 1250 / 120 gives the 3000 ms. The file a.wav is never written, hence the
// one missing file and no sound call.
TEST(LoadChart, LogsEveryStageAndTheChartInfo) {
    LoadedChart t;
    ASSERT_EQ(t.LoadText("#TITLE Test\r\n#ARTIST Me\r\n#GENRE Pop\r\n#BPM 120\r\n"
                         "#PLAYLEVEL 3\r\n#RANK 2\r\n#WAV01 a.wav\r\n#00111:01000200\r\n"),
              1);
    EXPECT_EQ(t.sink.lines, (Lines{"BMS load --------", "  file exist...", "  loading bms...",
                                   "  compiling bms & file loading...", "  VRAM free: 123456bytes",
                                   "  adding separator...", "  sorting objects...",
                                   "  recaliculating objects position...", "BMSLoad complete.",
                                   "  missing files: 1", "BMSInfo --------", "* BMS-ID: 368",
                                   "* 4objects, 1measures", "* TotalNotes 1:2 2:0",
                                   "* length 3000ms, 288pixels"}));
    EXPECT_EQ(t.sink.caption, "[Pop] Test / Me - Zeltrix v0.26 release");
    EXPECT_EQ(t.chart->header.ChartPath, (t.dir.path() / "chart.bms").string());
    EXPECT_EQ(t.missingFiles, 1);
    // Surfaces are rebuilt before reading, the skin layout after compiling.
    ASSERT_EQ(t.resources.calls.size(), 2u);
    EXPECT_EQ(t.resources.calls.front().kind, "surfaces");
    EXPECT_EQ(t.resources.calls.back().kind, "rect");
}

// The window's events run while the files decode: until they are in, the chart is empty, and a
// stop then calls the load off.
TEST(LoadChart, WhileTheFilesLoadTheChartIsEmptyAndTheyReachTheirSlotsAfterwards) {
    // The first load fills the chart, so the zero counts during the second one show that the old
    // objects are gone before the wait begins.
    LoadedChart t;
    t.dir.Write("a.wav", "x");
    ASSERT_EQ(t.LoadText("#TITLE Before\r\n#00111:0101\r\n", "before.bms"), 1);
    int waits = 0;
    // The hook runs in the middle of the load, and returning true lets the load go on.
    t.resources.whileWaiting = [&] {
        ++waits;
        EXPECT_EQ(t.chart->ObjectCount(), 0);
        EXPECT_EQ(t.chart->KeySoundChangeCount(), 0);
        EXPECT_FALSE(t.chart->Wav[1].Buffer);
        return true;
    };
    ASSERT_EQ(t.LoadText("#WAV01 a.wav\r\n#00111:01000100\r\n"), 1);
    EXPECT_EQ(waits, 1);
    EXPECT_TRUE(t.chart->Wav[1].Buffer);
    EXPECT_EQ(OnChannel(*t.chart, 11), (std::vector<PosValue>{{192, 1}, {288, 1}}));
}

// Neither the chart loaded before nor the one being loaded may survive: the title, the path, the
// objects and the sound slots of both must be empty.
TEST(LoadChart, ACalledOffLoadLeavesNoChart) {
    LoadedChart t;
    t.dir.Write("a.wav", "x");
    ASSERT_EQ(t.LoadText("#TITLE Before\r\n#WAV01 a.wav\r\n#00111:01\r\n", "before.bms"), 1);
    t.resources.calls.clear();
    t.resources.whileWaiting = [] { return false; };
    EXPECT_EQ(t.LoadText("#TITLE Song\r\n#WAV02 a.wav\r\n#00111:02\r\n"), kLoadCalledOff);
    EXPECT_EQ(t.sink.lines, (Lines{"BMS load --------", "  file exist...", "  loading bms...",
                                   "  compiling bms & file loading...", "  VRAM free: 123456bytes",
                                   "  loading stopped."}));
    EXPECT_EQ(t.chart->ObjectCount(), 0);
    EXPECT_EQ(t.chart->header.ChartPath, "");
    EXPECT_EQ(t.chart->header.Title, "");
    EXPECT_FALSE(t.chart->Wav[1].Buffer);
    EXPECT_FALSE(t.chart->Wav[2].Buffer);
    EXPECT_EQ(t.resources.calls.back().kind, "sound") << "the skin layout is not read again";
}

// Four pairs divide the 192 units of measure 1 into steps of 48. The first pair lands at 192 and
// the third at 192 + 2 * 48 = 288; the "00" pairs make no objects.
TEST(LoadChart, CompilesPairsOffsetsAndSeparators) {
    LoadedChart t;
    ASSERT_EQ(t.LoadText("#BPM 120\r\n#00111:01000200\r\n"), 1);
    EXPECT_EQ(OnChannel(*t.chart, 11), (std::vector<PosValue>{{192, 1}, {288, 2}}));
    // Channel -1 carries the measure separators, one at the start of each measure from 0 to the
    // highest.
    EXPECT_EQ(OnChannel(*t.chart, -1), (std::vector<PosValue>{{0, 0}, {192, 0}}));
    EXPECT_EQ(t.chart->TotalNotes, (std::array<int32_t, 2>{2, 0}));
    EXPECT_EQ(t.chart->HasNotes, (std::array<Flag, 2>{kTrue, kFalse}));
    // The position counts from the start of the chart and the offset from the start of the
    // measure, so the notes at 192 and 288 have the offsets 0 and 96.
    for (const auto& o : ObjectsOf(*t.chart)) {
        if (o[3] == 11) {
            EXPECT_TRUE(o[2] == 0 || o[2] == 96);
        }
    }
}

// If a line end were missed, two commands would run together and the second note, at 2 * 192 =
// 384, would be lost.
TEST(LoadChart, EveryKindOfLineEndSplitsLines) {
    const std::string lines[] = {"#BPM 120", "#00111:01", "#00211:02"};
    const std::pair<const char*, std::string> cases[] = {
        {"CR LF", lines[0] + "\r\n" + lines[1] + "\r\n" + lines[2]},
        {"CR only", lines[0] + "\r" + lines[1] + "\r" + lines[2] + "\r"},
        {"LF only", lines[0] + "\n" + lines[1] + "\n" + lines[2] + "\n"},
        {"mixed", lines[0] + "\n" + lines[1] + "\r" + lines[2] + "\r\n"},
    };
    for (const auto& [name, text] : cases) {
        LoadedChart t;
        ASSERT_EQ(t.LoadText(text), 1) << name;
        EXPECT_EQ(OnChannel(*t.chart, 11), (std::vector<PosValue>{{192, 1}, {384, 2}})) << name;
        EXPECT_EQ(t.chart->header.Bpm, 120.0f) << name;
    }
}

TEST(LoadChart, TextAfterANulIsDropped) {
    LoadedChart t;
    // The length is passed because a string built from the bare literal would end at the NUL, and
    // the test would pass without testing anything.
    ASSERT_EQ(t.LoadText(std::string("#00111:01\r\n\0#00211:02\r\n", 22)), 1);
    EXPECT_EQ(t.chart->MaxMeasure, 1);
    EXPECT_EQ(OnChannel(*t.chart, 11).size(), 1u);
}

TEST(LoadChart, DataPairsAndIndexes) {
    struct Case {
        const char* line;
        std::vector<PosValue> notes; // on channel 11
    };
    // "ZZ" holds no hex digit and reads as 0, yet it still makes an object, unlike a literal "00".
    // With three pairs the step is 192 / 3 = 64, and "0a" at 128 reads as 10.
    const Case cases[] = {
        {"#00011:01020", {{0, 1}, {96, 2}}}, // odd length: the last character is dropped
        {"#00011:00000001", {{144, 1}}},     // "00" pairs are skipped
        {"#00011:ZZ1Z0a", {{0, 0}, {64, 1}, {128, 10}}}, // leading hex digits only
        {"#00011:", {}},
        {"#0x011:01", {{0, 1}}},   // "0x0" reads as measure 0
        {"#01x11:01", {{192, 1}}}, // "01x" reads as measure 1
    };
    for (const Case& c : cases) {
        LoadedChart t;
        // The extra line on channel 1 is filtered out of the comparison. The return value is left
        // unchecked, since the table is only about the notes on channel 11.
        t.LoadText(std::string("#BPM 120\r\n#00001:01\r\n") + c.line + "\r\n");
        EXPECT_EQ(OnChannel(*t.chart, 11), c.notes) << c.line;
    }
}

TEST(LoadChart, ManyPairsRoundTheirOffsetsToEven) {
    std::string data;
    for (int i = 0; i < 384; ++i)
        data += i < 4 ? "01" : "00";
    LoadedChart t;
    ASSERT_EQ(t.LoadText("#00011:" + data + "\r\n"), 1);
    std::vector<int32_t> offsets;
    for (int32_t k = 0; k < t.chart->ObjectCount(); ++k)
        if (t.Object(k).Channel == 11)
            offsets.push_back(t.Object(k).MeasureOffset);
    // Only the rounded values matter here, so they are sorted to make the check independent of the
    // order in the list.
    std::sort(offsets.begin(), offsets.end());
    EXPECT_EQ(offsets, (std::vector<int32_t>{0, 0, 1, 2})); // 0, 0.5, 1, 1.5
}

// Measure 0 is 0.75 long and spans 0.75 * 192 = 144. The second of two pairs in measure 1 lies 96
// further on, at 240. Measure 2 starts at 144 + 192 = 336 and measure 3 at 528.
TEST(LoadChart, MeasureLengthsScaleOffsetsAndSpans) {
    LoadedChart t;
    ASSERT_EQ(t.LoadText("#00002:0.75\r\n#00111:0001\r\n#00311:01\r\n#00399:01\r\n"), 1);
    // Measure 0 spans 144; measure 2 has no line but gets a separator and length 1.0.
    EXPECT_EQ(OnChannel(*t.chart, 11), (std::vector<PosValue>{{240, 1}, {528, 1}}));
    EXPECT_EQ(OnChannel(*t.chart, -1),
              (std::vector<PosValue>{{0, 0}, {144, 0}, {336, 0}, {528, 0}}));
    EXPECT_EQ(t.chart->MaxMeasure, 3); // the dropped channel 99 still counts
}

// Channel 05 gives no object, but its line names measure 9, so separators are made for measures 0
// to 9, ten in all.
TEST(LoadChart, DroppedChannelsRaiseTheHighestMeasure) {
    LoadedChart t;
    ASSERT_EQ(t.LoadText("#00111:01\r\n#00905:01\r\n"), 1);
    EXPECT_EQ(t.chart->MaxMeasure, 9);
    EXPECT_EQ(OnChannel(*t.chart, -1).size(), 10u);
    EXPECT_EQ(OnChannel(*t.chart, 5).size(), 0u);
}

// Command names match in any case. Level and total are rounded to whole numbers, 7.5 to 8 and
// 536.6 to 537, while the tempo keeps its fraction. A later line that merely starts like a
// command, such as #BPM01 or #RANDOM, must not overwrite the value already read.
TEST(LoadChart, HeaderColumnsAndConversions) {
    LoadedChart t;
    ASSERT_EQ(t.LoadText("#PLAYER 3\r\n"
                         "#title    spaced out  \r\n"
                         "#ARTISTabc\r\n"   // no separator: the first character is lost
                         "#GENRE \tTab\r\n" // tabs are not trimmed
                         "#BPM 150.5\r\n"
                         "#BPM01 99\r\n" // extended tempo lines are not the tempo
                         "#RANK 2\r\n"
                         "#RANDOM 5\r\n" // matches RAN but holds no number
                         "#PLAYLEVEL 7.5\r\n"
                         "#TOTAL 536.6\r\n"
                         "#VOLWAV 80\r\n"
                         "#MIDIFILE song.mid\r\n"
                         " #TITLE not a command\r\n"
                         "#00111:01\r\n"),
              1);
    const ChartSummary& h = t.chart->header;
    EXPECT_EQ(h.Player, 3);
    EXPECT_EQ(h.Title, "spaced out");
    EXPECT_EQ(h.Artist, "bc");
    EXPECT_EQ(h.Genre, "\tTab");
    EXPECT_EQ(h.Bpm, 150.5f);
    EXPECT_EQ(h.Rank, 2);
    EXPECT_EQ(h.PlayLevel, 8);
    EXPECT_EQ(h.Total, 537);
    EXPECT_EQ(h.VolWav, 80);
    EXPECT_EQ(h.MidiFile, "song.mid");
    EXPECT_NE(
        std::find(t.sink.lines.begin(), t.sink.lines.end(), "  sorry, MIDIfile is not support."),
        t.sink.lines.end());
}

// A picture that is not found is logged, but its name stays in the details as written. The 9 is
// refused without disturbing the 3 read before it.
TEST(LoadChart, KeepsTheDetailsAndLogsWhatItCannotUse) {
    LoadedChart t;
    t.dir.Write("Title.PNG", "found without regard to case");
    ASSERT_EQ(t.LoadText("#STAGEFILE title.png\r\n#BANNER gone.png\r\n#SUBTITLE [HYPER]\r\n"
                         "#DIFFICULTY 3\r\n#DIFFICULTY 9\r\n#00111:01\r\n"),
              1);
    EXPECT_EQ(t.chart->details.StageFile, "title.png");
    EXPECT_EQ(t.chart->details.Banner, "gone.png");
    EXPECT_EQ(t.chart->details.SubTitle, "[HYPER]");
    EXPECT_EQ(t.chart->details.Level, Difficulty::Hyper);
    // Counting instead of searching also catches a line that is logged twice.
    const auto logged = [&](const std::string& line) {
        return std::count(t.sink.lines.begin(), t.sink.lines.end(), line);
    };
    EXPECT_EQ(logged("  Err: #DIFFICULTY 9 is not a number from 1 to 5, ignored."), 1);
    EXPECT_EQ(logged("  Err: #BANNER gone.png not found."), 1);
    EXPECT_EQ(logged("  Err: #STAGEFILE title.png not found."), 0);
    // The next chart starts without them.
    ASSERT_EQ(t.LoadText("#00111:01\r\n", "other.bms"), 1);
    EXPECT_EQ(t.chart->details.StageFile, "");
    EXPECT_EQ(t.chart->details.Level, Difficulty::Unknown);
}

TEST(LoadChart, DecodesShiftJisAndUtf8Titles) {
    const std::pair<std::string, const char*> cases[] = {
        {"#TITLE \x83\x65\x83\x58\x83\x67\r\n", "テスト"},
        {"#TITLE テスト\r\n", "テスト"},
        {"\xEF\xBB\xBF#TITLE bom\r\n", "bom"}, // a BOM does not hide the first command
    };
    for (const auto& [header, title] : cases) {
        LoadedChart t;
        ASSERT_EQ(t.LoadText(header + "#00111:01\r\n"), 1);
        EXPECT_EQ(t.chart->header.Title, title);
    }
}

// The notes of side 1 lie at 0, 48 and 96 with the values 1, 1 and 2. The first sets the sound at
// its own position, the repeated 1 changes nothing, and the 2 takes over halfway, at (48 + 96) / 2
// = 72. The 2 in measure 1 is again no change.
TEST(LoadChart, KeySoundChangesSitHalfwayBetweenNotes) {
    LoadedChart t;
    ASSERT_EQ(t.LoadText("#00011:01010200\r\n#00021:03\r\n#00111:02\r\n"), 1);
    std::vector<std::array<double, 3>> changes;
    for (int32_t k = 0; k < t.chart->KeySoundChangeCount(); ++k) {
        const KeySoundChange& c = t.chart->KeySoundChanges[k];
        changes.push_back({double(c.Channel), c.Position, double(c.Value)});
    }
    // The sort leaves the side-2 note ahead of the side-1 note at position 0, so its change
    // comes first: list order follows the object list.
    EXPECT_EQ(changes, (std::vector<std::array<double, 3>>{{21, 0, 3}, {11, 0, 1}, {11, 72, 2}}));
}

// One unit lasts 1250 / BPM milliseconds, because four beats take 240000 / BPM and fill 192 units.
// Channel 03 holds the tempo as a hex pair: 96 is 150 and F0 is 240. In the third case 384 units
// at 120 take 4000 ms and 192 units at 240 take 1000 ms, which makes 5000.
TEST(LoadChart, TempoChangesShapeTheLength) {
    struct Case {
        const char* text;
        int32_t lengthMs;
    };
    const Case cases[] = {
        {"#BPM 120\r\n#00311:01\r\n", 6000},              // 576 units at 120
        {"#BPM 120\r\n#00003:96\r\n#00311:01\r\n", 4800}, // 150 from the start: 576*1250/150
        {"#BPM 120\r\n#00203:F0\r\n#00311:01\r\n", 5000}, // 240 from measure 2
        {"#BPM 0\r\n#00311:01\r\n", 5538},                // none: 576 units at 130
        {"#BPM 99999\r\n#00311:01\r\n", 7},               // the tempo as written
        {"#BPM 150.5\r\n#00311:01\r\n", 4784},            // not rounded: 576*1250/150.5
    };
    for (const Case& c : cases) {
        LoadedChart t;
        ASSERT_EQ(t.LoadText(c.text), 1) << c.text;
        EXPECT_EQ(t.chart->header.LengthMs, c.lengthMs) << c.text;
    }
}

// Ten measures of ten notes give 100 notes per side. With #PLAYER 3 side 1 owns both, so its total
// is 200, while side 2 still keeps its own count of 100. Without a #TOTAL line the total is 200,
// so each note of side 1 is worth 200 / 200 = 1.0 on the gauge.
TEST(LoadChart, PlayerThreeMergesBothSides) {
    std::string text = "#PLAYER 3\r\n#PLAYLEVEL 1\r\n#RANK 0\r\n#BPM 100\r\n";
    for (int m = 0; m < 10; ++m) {
        char line[64];
        std::snprintf(line, sizeof line, "#%03d11:01010101010101010101\r\n", m);
        text += line;
        std::snprintf(line, sizeof line, "#%03d21:01010101010101010101\r\n", m);
        text += line;
    }
    LoadedChart t;
    ASSERT_EQ(t.LoadText(text), 1);
    EXPECT_EQ(t.chart->TotalNotes, (std::array<int32_t, 2>{200, 100}));
    EXPECT_EQ(t.chart->SideOwner, (std::array<int32_t, 2>{0, 0}));
    EXPECT_EQ(t.chart->BmsId, 300 * 2 + 100);
    EXPECT_EQ(t.chart->header.Total, 200);
    EXPECT_FLOAT_EQ(t.chart->GaugeStep[0], 1.0f);
    EXPECT_DOUBLE_EQ(t.chart->ScoreUnit[1], 1000.0);
}

// Two notes share the total of 300, which gives 150 each, and a score of 100000, which gives 50000
// each. Side 2 has no notes to divide by, so its step must stay 0 instead of becoming infinite.
TEST(LoadChart, SideTwoWithoutNotesKeepsZeroUnits) {
    LoadedChart t;
    ASSERT_EQ(t.LoadText("#TOTAL 300\r\n#00011:0101\r\n"), 1);
    EXPECT_EQ(t.chart->SideOwner, (std::array<int32_t, 2>{0, 1}));
    EXPECT_FLOAT_EQ(t.chart->GaugeStep[0], 150.0f);
    EXPECT_DOUBLE_EQ(t.chart->ScoreUnit[0], 50000.0);
    EXPECT_EQ(t.chart->GaugeStep[1], 0.0f);
    EXPECT_EQ(t.chart->HasNotes[1], kFalse);
}

// A chart without objects gets no separators either, so its object count is 0, not one for each
// measure.
TEST(LoadChart, NothingToPlay) {
    const std::pair<const char*, const char*> cases[] = {
        {"only zero pairs", "#TITLE Kept\r\n#00111:0000\r\n#00211:00\r\n"},
        {"empty file", ""},
        {"measure length only", "#TITLE Kept\r\n#00102:0.5\r\n"},
    };
    for (const auto& [name, text] : cases) {
        LoadedChart t;
        EXPECT_EQ(t.LoadText(text), 0) << name;
        EXPECT_EQ(t.sink.lines.back(), "  Err: object not exists.") << name;
        EXPECT_EQ(t.chart->ObjectCount(), 0) << name;
    }
    LoadedChart t;
    t.LoadText("#TITLE Kept\r\n#00111:00\r\n");
    EXPECT_EQ(t.chart->header.Title, "Kept"); // what was read so far stays
}

// The path is checked before anything is reset, so the chart loaded earlier stays whole. Its three
// objects are one note and the separators of measures 0 and 1.
TEST(LoadChart, MissingFileChangesNothing) {
    LoadedChart t;
    ASSERT_EQ(t.LoadText("#TITLE First\r\n#00111:01\r\n"), 1);
    t.sink.lines.clear();
    EXPECT_EQ(t.Load((t.dir.path() / "gone.bms").string()), -1);
    EXPECT_EQ(t.sink.lines, Lines{"Err[not exist] :gone.bms"});
    EXPECT_EQ(t.chart->header.Title, "First");
    EXPECT_EQ(t.chart->ObjectCount(), 3);
}

// The second chart names neither a title nor a total, so it must show the empty title and the
// default of 200, not 999. Three objects, not six, show that the old list was cleared as well.
TEST(LoadChart, HeaderOfThePreviousChartDoesNotLeak) {
    LoadedChart t;
    ASSERT_EQ(t.LoadText("#TITLE First\r\n#TOTAL 999\r\n#00111:01\r\n", "a.bms"), 1);
    ASSERT_EQ(t.LoadText("#00111:01\r\n", "b.bms"), 1);
    EXPECT_EQ(t.chart->header.Title, "");
    EXPECT_EQ(t.chart->header.Total, 200);
    EXPECT_EQ(t.chart->ObjectCount(), 3);
}

// The expected paths are those on disk, not those written in the chart. Slots are read as hex, so
// 0F is slot 15, and two slots may load the same file. The last field is true just for the picture
// whose name ends in BMP.
TEST(LoadChart, FindsFilesWhateverTheirCaseAndSeparators) {
    LoadedChart t;
    const std::string kick = t.dir.Write("Sounds/kick.wav", "x");
    const std::string title = t.dir.Write("title.PNG", "x");
    const std::string back = t.dir.Write("back.bmp", "x");
    ASSERT_EQ(t.LoadText("#WAV01 sounds\\KICK.WAV\r\n#WAV0F sounds/kick.wav\r\n"
                         "#WAV02 nothing.wav\r\n#BMP01 Title.png\r\n#BMP02 BACK.BMP\r\n"
                         "#BMP03 none.bmp\r\n#00111:01\r\n"),
              1);
    using Call = test::RecordingChartResources::Call;
    std::vector<std::tuple<std::string, int, std::string, bool>> loads;
    for (const Call& c : t.resources.calls)
        if (c.kind == "sound" || c.kind == "picture")
            loads.emplace_back(c.kind, c.slot, c.path, c.direct);
    EXPECT_EQ(loads, (std::vector<std::tuple<std::string, int, std::string, bool>>{
                         {"sound", 1, kick, false},
                         {"sound", 15, kick, false},
                         {"picture", 1, title, false},
                         {"picture", 2, back, true}}));
    EXPECT_EQ(t.missingFiles, 2);
    EXPECT_TRUE(t.chart->Wav[1].Buffer);
    EXPECT_TRUE(t.chart->Wav[15].Buffer);
    EXPECT_FALSE(t.chart->Wav[2].Buffer);
    // The files hold a single letter, so these values come from the test's resources and show that
    // the results are stored in their slots.
    EXPECT_EQ(t.chart->Wav[1].Frequency, 22050);
    EXPECT_EQ(t.chart->Bmp[1].SourceRect.Right, 256);
    EXPECT_EQ(t.chart->Bmp[1].SourceRect.Bottom, 128);
}

// A chart held in memory compiles as its file would, with its files looked for beside the
// path it is given; that path itself is never read.
TEST(LoadChart, BytesInMemoryCompileAsTheirFile) {
    const std::string text = "#TITLE Memory\r\n#BPM 150\r\n#WAV01 KICK.wav\r\n#WAV02 none.wav\r\n"
                             "#00111:0102\r\n#00212:01\r\n";
    LoadedChart fromFile;
    fromFile.dir.Write("kick.wav", "x");
    ASSERT_EQ(fromFile.LoadText(text), 1);

    // The second fixture has its own folder, and unsaved.bms is never written there. A loader that
    // tried to read the path would fail.
    LoadedChart fromBytes;
    const std::string kick = fromBytes.dir.Write("kick.wav", "x");
    const std::string path = (fromBytes.dir.path() / "unsaved.bms").string();
    ChartLoadContext context{*fromBytes.chart, fromBytes.log, fromBytes.resources};
    ASSERT_EQ(LoadChartBytes(context, path, text), 1);

    EXPECT_EQ(ObjectsOf(*fromBytes.chart), ObjectsOf(*fromFile.chart));
    EXPECT_EQ(fromBytes.sink.lines, fromFile.sink.lines);
    EXPECT_EQ(fromBytes.chart->header.Title, "Memory");
    EXPECT_EQ(fromBytes.chart->header.ChartPath, path);
    EXPECT_EQ(context.missingFiles, 1);
    // The calls are the surfaces, one sound and the skin layout; none.wav is missing and makes no
    // call, so the sound is at index 1.
    ASSERT_EQ(fromBytes.resources.calls.size(), 3u);
    EXPECT_EQ(fromBytes.resources.calls[1].path, kick);
}

// Neither file exists, so they would count as missing if the options did not skip them before the
// search. With a count of 0 the log line about missing files is left out.
TEST(LoadChart, SkippedSoundsAndPicturesAreNotMissing) {
    LoadedChart t;
    t.options.NoWAV = true;
    t.options.NoBGA = true;
    ASSERT_EQ(t.LoadText("#WAV01 a.wav\r\n#BMP01 a.bmp\r\n#00111:01\r\n"), 1);
    EXPECT_EQ(t.missingFiles, 0);
    EXPECT_EQ(t.resources.calls.size(), 2u); // surfaces and rect only
    EXPECT_EQ(std::count(t.sink.lines.begin(), t.sink.lines.end(), "  missing files: 0"), 0);
}

// The starting tempo is the chart's tempo times the speed option: 140 * 1.5 = 210, and 130 * 1.5 =
// 195 for the chart that names none. The same context serves both loads, so the play state is
// reset once for each.
TEST(LoadChart, ResetsAndSeedsThePlayState) {
    struct Hooks : PlayStateHooks {
        void ResetForChartLoad() override { ++resets; }
        void InitPlayTempo(double tempo, double speed) override {
            tempos.push_back(float(tempo * speed));
        }
        int resets = 0;
        std::vector<float> tempos;
    } hooks;
    LoadedChart t;
    ChartLoadContext context{*t.chart, t.log, t.resources, {false, false, 1.5f}, &hooks};
    ASSERT_EQ(LoadChart(context, t.dir.Write("c.bms", "#BPM 140\r\n#00111:01\r\n")), 1);
    // Without a tempo of its own a chart starts at 130 BPM.
    ASSERT_EQ(LoadChart(context, t.dir.Write("d.bms", "#00111:01\r\n")), 1);
    EXPECT_EQ(hooks.resets, 2);
    EXPECT_EQ(hooks.tempos, (std::vector<float>{210.0f, 195.0f}));
}

} // namespace
} // namespace zeltra

namespace zeltra {
namespace {

// The search goes from wav to ogg or flac, from ogg back to wav, and also works for a name without
// an extension. It ignores case, in folder names too.
TEST(LoadChart, SoundsNamedWavAreFoundUnderOtherExtensionsAndNotCountedMissing) {
    struct Case {
        const char* line;
        const char* onDisk; // empty: nothing should be found
    };
    const Case cases[] = {
        {"#WAV01 kick.wav", "kick.OGG"}, {"#WAV01 snare.wav", "snare.flac"},
        {"#WAV01 tom.ogg", "tom.wav"},   {"#WAV01 sub\\hat", "Sub/hat.ogg"},
        {"#WAV01 ride.wav", ""},
    };
    for (const Case& c : cases) {
        test::LoadedChart t;
        // The path returned by the write keeps the spelling on disk, and that is the path the
        // loader must hand on.
        const std::string expected = *c.onDisk ? t.dir.Write(c.onDisk, "x") : "";
        // It lies in the folder in each case, but matters for the ride.wav line, which must still
        // count as missing.
        t.dir.Write("ride.mp3", "x"); // not one of the extensions tried
        ASSERT_EQ(t.LoadText(std::string(c.line) + "\r\n#00111:01\r\n"), 1) << c.line;
        std::string loaded;
        for (const auto& call : t.resources.calls)
            if (call.kind == "sound")
                loaded = call.path;
        EXPECT_EQ(loaded, expected) << c.line;
        EXPECT_EQ(t.missingFiles, *c.onDisk ? 0 : 1) << c.line;
    }
}

} // namespace
} // namespace zeltra

namespace zeltra {
namespace {

// A picture may be replaced by another picture format and a movie by another movie format. The
// object on channel 04 gives the chart something to load, since it has no notes.
TEST(LoadChart, PicturesAndMoviesAreFoundUnderOtherExtensionsAndNotCountedMissing) {
    struct Case {
        const char* line;
        const char* onDisk; // empty: nothing should be found
        bool direct;        // decoded as BMP, by the name found
    };
    const Case cases[] = {
        {"#BMP01 a.bmp", "a.png", false},
        {"#BMP01 a.png", "A.BMP", true},
        {"#BMP01 clip.avi", "clip.MP4", false},
        {"#BMP01 clip.mpg", "Clip.wmv", false},
        {"#BMP01 bga\\clip.wmv", "BGA/clip.webm", false},
        {"#BMP01 clip.mpg", "clip.m1v", false},
        {"#BMP01 clip", "clip.mpeg", false},
        {"#BMP01 b.bmp", "", false},
    };
    for (const Case& c : cases) {
        test::LoadedChart t;
        const std::string expected = *c.onDisk ? t.dir.Write(c.onDisk, "x") : "";
        t.dir.Write("b.gif", "x"); // not one of the extensions tried
        ASSERT_EQ(t.LoadText(std::string(c.line) + "\r\n#00104:01\r\n"), 1) << c.line;
        std::string loaded;
        // Stays false when no picture call is made, which is what the case without a file on disk
        // expects.
        bool direct = false;
        for (const auto& call : t.resources.calls)
            if (call.kind == "picture") {
                loaded = call.path;
                direct = call.direct;
            }
        EXPECT_EQ(loaded, expected) << c.line;
        EXPECT_EQ(direct, c.direct) << c.line;
        EXPECT_EQ(t.missingFiles, *c.onDisk ? 0 : 1) << c.line;
    }
}

// A file that opens neither as a picture nor as a movie counts as missing, with its name.
TEST(LoadChart, PictureFilesThatDoNotOpenCountAsMissingAndAreNamed) {
    // The two files are missing in different ways: broken.mpg is found but refused by the
    // resources, and none.mpg is not on disk. Both go into the same count of 2, but the message
    // about the refused file gives its full path.
    test::LoadedChart t;
    t.resources.unopened = {t.dir.Write("broken.mpg", "x")};
    ASSERT_EQ(t.LoadText("#BMP01 broken.mpg\r\n#BMP02 none.mpg\r\n#00104:01\r\n"), 1);
    EXPECT_EQ(t.missingFiles, 2);
    const auto has = [&](const std::string& line) {
        // Exactly one match is required, so a message that is repeated fails as well.
        return std::count(t.sink.lines.begin(), t.sink.lines.end(), line) == 1;
    };
    EXPECT_TRUE(has("  Err: " + t.resources.unopened[0] + " is neither a picture nor a movie."));
    EXPECT_TRUE(has("  missing files: 2"));
}

} // namespace
} // namespace zeltra
