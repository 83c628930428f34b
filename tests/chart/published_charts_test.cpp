// What charts published today use beyond the classic format: base-36 slots, random branches,
// invisible notes, long notes, and more objects than any fixed table would hold.

#include "chart/chart_loader.h"
#include "chart/chart_summary_reader.h"
#include "chart/random_branches.h"
#include "chart/slot_base.h"

#include "tests/support/chart_fixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>

namespace zeltra {
namespace {

using test::LoadedChart;

// (channel, value) of every object but the separators, by position, then channel and value.
std::vector<std::pair<int32_t, int32_t>> ChannelValues(const Chart& chart) {
    std::vector<std::tuple<double, int32_t, int32_t>> objects;
    for (const ChartObject& o : chart.Objects)
        if (o.Channel != kChannelSeparator)
            objects.emplace_back(o.Position, o.Channel, o.Value);
    std::sort(objects.begin(), objects.end());
    std::vector<std::pair<int32_t, int32_t>> out;
    for (const auto& [position, channel, value] : objects)
        out.emplace_back(channel, value);
    return out;
}

std::map<int, std::string> SoundLoads(const LoadedChart& t) {
    std::map<int, std::string> out;
    for (const auto& call : t.resources.calls)
        if (call.kind == "sound")
            out[call.slot] = call.path.substr(call.path.find_last_of('/') + 1);
    return out;
}

TEST(SlotBase, AnyWavOrBmpIndexWithALetterPastFMakesTheChartBase36) {
    const struct {
        const char* text;
        bool base36;
    } cases[] = {
        {"#WAV01 a.wav\r\n#WAVFF b.wav\r\n#BMPAA c.bmp\r\n", false},
        {"#WAV01 a.wav\r\n#WAV0G b.wav\r\n", true},
        {"#wavzz a.wav\r\n", true},
        {"#BMPz1 a.bmp\r\n", true},
        // Only the index counts: the name, other commands and channel data do not.
        {"#WAV01 zzz.wav\r\n#BPMZZ 120\r\n#STOPZZ 48\r\n#00111:ZZ\r\n#TITLE ZZ\r\n", false},
        {"", false},
    };
    for (const auto& c : cases) {
        const std::string text = c.text;
        EXPECT_EQ(UsesBase36Slots(text + "\r\n"), c.base36) << c.text;
    }
}

TEST(LoadChart, Base36ChartReadsSlotsAndValuesInBase36WhileTempoStaysHex) {
    LoadedChart t;
    for (const char* name : {"low.wav", "high.wav", "mid.wav"})
        t.dir.Write(name, "x");
    ASSERT_EQ(t.LoadText("#WAV0Z low.wav\r\n#WAVzz high.wav\r\n#WAV1Z mid.wav\r\n#BMP1Z p.bmp\r\n"
                         "#00101:0Z\r\n#00111:1Zzz\r\n#00104:1Z\r\n#00103:1F\r\n"),
              1);
    EXPECT_EQ(t.chart->SlotCount, kSlotCount);
    EXPECT_EQ(SoundLoads(t),
              (std::map<int, std::string>{{35, "low.wav"}, {1295, "high.wav"}, {71, "mid.wav"}}));
    EXPECT_EQ(ChannelValues(*t.chart), (std::vector<std::pair<int32_t, int32_t>>{
                                           {1, 35}, {3, 31}, {4, 71}, {11, 71}, {11, 1295}}));

    // The same lines without a base-36 index: read in hexadecimal, as always.
    LoadedChart hex;
    hex.dir.Write("low.wav", "x");
    ASSERT_EQ(hex.LoadText("#WAV0F low.wav\r\n#00101:0F\r\n#00111:1Zzz\r\n#00103:1F\r\n"), 1);
    EXPECT_EQ(hex.chart->SlotCount, kHexSlotCount);
    EXPECT_EQ(SoundLoads(hex), (std::map<int, std::string>{{15, "low.wav"}}));
    EXPECT_EQ(ChannelValues(*hex.chart),
              (std::vector<std::pair<int32_t, int32_t>>{{1, 15}, {3, 31}, {11, 1}, {11, 0}}));
}

// Every line of this chart is a title or a note whose slot says which branches were read.
constexpr const char* kNestedRandom = "#RANDOM 3\r\n"
                                      "#IF 1\r\n#TITLE one\r\n#00111:01\r\n"
                                      "#RANDOM 2\r\n"
                                      "#IF 1\r\n#00112:02\r\n#ENDIF\r\n"
                                      "#IF 2\r\n#00112:03\r\n#ENDIF\r\n"
                                      "#ENDRANDOM\r\n"
                                      "#ELSEIF 2\r\n#TITLE two\r\n#00111:04\r\n"
                                      "#ELSE\r\n#TITLE other\r\n#00111:05\r\n"
                                      "#ENDIF\r\n"
                                      "#ENDRANDOM\r\n"
                                      "#00113:06\r\n";

TEST(LoadChart, RandomBranchesReadOnlyTheLinesOfTheBranchesDrawn) {
    const struct {
        RandomChoice choice;
        const char* title;
        std::vector<std::pair<int32_t, int32_t>> notes;
        std::vector<std::string> draws;
    } cases[] = {
        {RandomChoice::Fixed(1),
         "one",
         {{11, 1}, {12, 2}, {13, 6}},
         {"  random: 1 of 3", "  random: 1 of 2"}},
        {RandomChoice::Fixed(2), "two", {{11, 4}, {13, 6}}, {"  random: 2 of 3"}},
        {RandomChoice::Highest(), "other", {{11, 5}, {13, 6}}, {"  random: 3 of 3"}},
    };
    for (const auto& c : cases) {
        LoadedChart t;
        t.options.Random = c.choice;
        ASSERT_EQ(t.LoadText(kNestedRandom), 1);
        SCOPED_TRACE(c.title);
        EXPECT_EQ(t.chart->header.Title, c.title);
        EXPECT_EQ(ChannelValues(*t.chart), c.notes);
        std::vector<std::string> draws;
        for (const std::string& line : t.sink.lines)
            if (line.rfind("  random:", 0) == 0)
                draws.push_back(line);
        EXPECT_EQ(draws, c.draws);
    }
}

TEST(LoadChart, FreshDrawsStayInRangeAndReachEveryBranch) {
    std::map<std::string, int> titles;
    for (int load = 0; load < 60; ++load) {
        LoadedChart t;
        ASSERT_EQ(t.LoadText(kNestedRandom), 1);
        ++titles[t.chart->header.Title];
    }
    EXPECT_EQ(titles.size(), 3u); // one, two and other: each 1/3, so missing one is ~1e-10
}

TEST(RandomBranches, OddlyWrittenBlocksFollowTheirNesting) {
    // Each case: the lines, then which of the "#x" lines (not commands) are read.
    const struct {
        std::vector<std::string> lines;
        std::string read;
    } cases[] = {
        // No #ENDRANDOM: the next draw nests inside the first, outside any block.
        {{"RANDOM 2", "IF 2", "a", "ENDIF", "RANDOM 2", "IF 2", "b", "ENDIF"}, "ab"},
        // #ENDRANDOM closes blocks left open.
        {{"RANDOM 2", "IF 1", "a", "ENDRANDOM", "b"}, "b"},
        // A block of a draw inside a branch not taken stays unread, whatever it draws.
        {{"RANDOM 2", "IF 1", "RANDOM 2", "IF 2", "a", "ENDIF", "ENDRANDOM", "ENDIF", "b"}, "b"},
        // #SETRANDOM fixes the number; an #ELSE after a taken branch is skipped.
        {{"SETRANDOM 1", "IF 1", "a", "ELSE", "b", "ENDIF"}, "a"},
        {{"setrandom 5", "if 5", "a", "elseif 5", "b", "endif"}, "a"},
        // An #IF outside any draw, and stray #ENDIF / #ENDRANDOM / #ELSE, change nothing else.
        {{"IF 1", "a", "ENDIF", "ENDIF", "ENDRANDOM", "ELSE", "b"}, "b"},
        // #RANDOM 0 or without a number: no branch matches.
        {{"RANDOM 0", "IF 1", "a", "ELSE", "b", "ENDIF", "RANDOM", "IF 1", "c", "ENDIF"}, "b"},
    };
    for (const auto& c : cases) {
        RandomBranches branches(RandomChoice::Highest());
        std::string read;
        for (const std::string& line : c.lines)
            if (branches.Take(line))
                read += line;
        EXPECT_EQ(read, c.read) << c.lines.front();
    }
}

TEST(ChartSummary, TakesTheFirstOfEveryDraw) {
    test::TempDir dir;
    const std::string path = dir.Write("r.bms", kNestedRandom);
    ChartSummary entry;
    ASSERT_TRUE(loadBMS(path, entry));
    EXPECT_EQ(entry.Title, "one");
    ASSERT_TRUE(loadBMS(path, entry, RandomChoice::Highest()));
    EXPECT_EQ(entry.Title, "other");
}

using Change = std::tuple<int32_t, double, int32_t>;

std::vector<Change> ChangesOf(const Chart& chart) {
    std::vector<Change> out;
    for (const KeySoundChange& c : chart.KeySoundChanges)
        out.emplace_back(c.Channel, c.Position, c.Value);
    return out;
}

TEST(LoadChart, InvisibleNotesOnlyChangeTheirLaneKeySound) {
    // Lane 11: 01 at 192, invisible 02 at 288, 01 at 384; lane 21: invisible 03 at 288.
    const std::string invisible = "#00111:01\r\n#00131:0002\r\n#00211:01\r\n#00141:0003\r\n";
    LoadedChart t;
    ASSERT_EQ(t.LoadText(invisible), 1);
    const Chart& chart = *t.chart;
    EXPECT_EQ(ChannelValues(chart), (std::vector<std::pair<int32_t, int32_t>>{{11, 1}, {11, 1}}));
    EXPECT_EQ(chart.TotalNotes, (std::array<int32_t, 2>{2, 0}));
    EXPECT_EQ(chart.HasNotes[1], kFalse);
    EXPECT_EQ(ChangesOf(chart),
              (std::vector<Change>{{11, 96, 1}, {11, 240, 2}, {21, 144, 3}, {11, 336, 1}}));

    // The same changes as visible notes with those sounds would make.
    LoadedChart visible;
    ASSERT_EQ(visible.LoadText("#00111:01\r\n#00111:0002\r\n#00211:01\r\n#00121:0003\r\n"), 1);
    std::vector<Change> expected = ChangesOf(*visible.chart);
    std::vector<Change> actual = ChangesOf(chart);
    std::sort(expected.begin(), expected.end());
    std::sort(actual.begin(), actual.end());
    EXPECT_EQ(actual, expected);
}

TEST(LoadChart, LongNotesAreNotesAtTheirStartAndEndsThatAreNoNotes) {
    const struct {
        const char* name;
        const char* text;
    } cases[] = {
        // A pair on channel 51 (start 0A, end 0B), a start left alone on 52.
        {"pairs", "#00151:0A000B00\r\n#00152:000C\r\n#00111:0000000D\r\n"},
        // The same with #LNOBJ: the lane's previous note starts, the marker ends.
        {"lnobj", "#LNOBJ 0B\r\n#00111:0A000B0D\r\n#00112:000C\r\n"},
    };
    for (const auto& c : cases) {
        LoadedChart t;
        ASSERT_EQ(t.LoadText(c.text), 1);
        SCOPED_TRACE(c.name);
        const Chart& chart = *t.chart;
        std::vector<std::tuple<int32_t, double, int32_t>> objects;
        for (const ChartObject& o : chart.Objects)
            if (o.Channel != kChannelSeparator)
                objects.emplace_back(o.Channel, o.Position, o.Value);
        std::sort(objects.begin(), objects.end());
        EXPECT_EQ(objects, (std::vector<std::tuple<int32_t, double, int32_t>>{
                               {11, 192, 10}, {11, 336, 13}, {12, 288, 12}, {51, 288, 11}}));
        // The end is no note: three notes to play, and no key sound of its own.
        EXPECT_EQ(chart.TotalNotes, (std::array<int32_t, 2>{3, 0}));
        for (const KeySoundChange& change : chart.KeySoundChanges)
            EXPECT_NE(change.Value, 11);
        // One long note, its start and its end known by index.
        ASSERT_EQ(chart.LongNotes.size(), 1u);
        const ChartObject& start = chart.Objects[static_cast<size_t>(chart.LongNotes[0].Start)];
        const ChartObject& end = chart.Objects[static_cast<size_t>(chart.LongNotes[0].End)];
        EXPECT_EQ(std::make_tuple(start.Channel, start.Position, end.Channel, end.Position),
                  std::make_tuple(11, 192.0, 51, 288.0));
        EXPECT_EQ(chart.LongNoteOf[static_cast<size_t>(chart.LongNotes[0].Start)], 0);
        EXPECT_EQ(chart.LongNoteOf[static_cast<size_t>(chart.LongNotes[0].End)], 0);
    }
}

TEST(LoadChart, ALongNoteEndsOnItsOwnStartNotOnATapWhereItEnds) {
    // Ends at 288, where a tap of the same lane stands; the second pair starts at that tap.
    for (const char* text : {"#00151:0A0B\r\n#00111:000C\r\n", "#00111:000C\r\n#00151:0A0B\r\n",
                             "#LNOBJ 0B\r\n#00111:0A\r\n#00111:000B\r\n#00111:000C\r\n"}) {
        SCOPED_TRACE(text);
        LoadedChart t;
        ASSERT_EQ(t.LoadText(text), 1);
        const Chart& chart = *t.chart;
        ASSERT_EQ(chart.LongNotes.size(), 1u);
        const ChartObject& start = chart.Objects[static_cast<size_t>(chart.LongNotes[0].Start)];
        EXPECT_EQ(start.Position, 192);
        EXPECT_EQ(start.Value, 10);
    }
}

TEST(LoadChart, SecondSideLongNotesAndLnobjCountOnTheirSide) {
    LoadedChart t;
    ASSERT_EQ(t.LoadText("#LNOBJ ZZ\r\n#WAVZZ end.wav\r\n#00161:0102\r\n#00121:03ZZ\r\n"), 1);
    EXPECT_EQ(t.chart->TotalNotes, (std::array<int32_t, 2>{0, 2}));
    EXPECT_EQ(t.chart->HasNotes[1], kTrue);
    EXPECT_EQ(ChannelValues(*t.chart),
              (std::vector<std::pair<int32_t, int32_t>>{{21, 1}, {21, 3}, {61, 2}, {61, 1295}}));
}

// Each long note as (lane, start, end), sorted.
std::vector<std::tuple<int32_t, double, double>> LongNotesOf(const Chart& chart) {
    std::vector<std::tuple<int32_t, double, double>> notes;
    for (const LongNote& n : chart.LongNotes) {
        const ChartObject& start = chart.Objects[static_cast<size_t>(n.Start)];
        const ChartObject& end = chart.Objects[static_cast<size_t>(n.End)];
        EXPECT_EQ(end.Channel, start.Channel + kLongNoteChannelOffset);
        notes.emplace_back(start.Channel, start.Position, end.Position);
    }
    std::sort(notes.begin(), notes.end());
    return notes;
}

TEST(LoadChart, LongNotesAsEachWayOfWritingThemReads) {
    using Notes = std::vector<std::tuple<int32_t, double, double>>;
    const struct {
        const char* name;
        const char* text;
        Notes longNotes;
        int32_t totalNotes;
    } cases[] = {
        {"type 1 pairs", "#00151:0A0B0C0D\r\n", {{11, 192, 240}, {11, 288, 336}}, 2},
        {"type 1 written", "#LNTYPE 1\r\n#00151:0A0B\r\n", {{11, 192, 288}}, 1},
        {"unpaired start", "#00152:0A\r\n#00111:0A\r\n", {}, 2},
        {"scratch pair", "#00156:0A0B\r\n", {{16, 192, 288}}, 1},
        {"scratch #LNOBJ", "#LNOBJ 0B\r\n#00116:0A0B\r\n", {{16, 192, 288}}, 1},
        // Runs end where the last pair's slot ends.
        {"type 2 runs", "#LNTYPE 2\r\n#00151:0A0A000B\r\n", {{11, 192, 288}, {11, 336, 384}}, 2},
        {"type 2 across a measure line",
         "#LNTYPE 2\r\n#00151:00000A0A\r\n#00251:0A00\r\n",
         {{11, 288, 480}},
         1},
        {"type 2 slots of two sizes",
         "#LNTYPE 2\r\n#00151:000A\r\n#00251:0A000000\r\n",
         {{11, 288, 432}},
         1},
        {"type 2 a short measure",
         "#LNTYPE 2\r\n#00102:0.5\r\n#00151:0A0A\r\n#00161:0A\r\n",
         {{11, 192, 288}, {21, 192, 288}},
         2},
        {"type 2 a gap between lines",
         "#LNTYPE 2\r\n#00151:0A\r\n#00351:0A\r\n",
         {{11, 192, 384}, {11, 576, 768}},
         2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        LoadedChart t;
        ASSERT_EQ(t.LoadText(c.text), 1);
        EXPECT_EQ(LongNotesOf(*t.chart), c.longNotes);
        EXPECT_EQ(t.chart->TotalNotes[0] + t.chart->TotalNotes[1], c.totalNotes);
    }
}

TEST(LoadChart, LnModeIsKeptAndAnythingElseIsLogged) {
    const struct {
        const char* line;
        int32_t mode;
        bool logged;
    } cases[] = {
        {"", 0, false},
        {"#LNMODE 1\r\n", 1, false},
        {"#LNMODE 2\r\n", 2, false},
        {"#lnmode 3\r\n", 3, false},
        {"#LNMODE 4\r\n", 0, true},
        {"#LNMODE x\r\n", 0, true},
        {"#LNTYPE 3\r\n", 0, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        LoadedChart t;
        ASSERT_EQ(t.LoadText(std::string(c.line) + "#00151:0A0B\r\n"), 1);
        EXPECT_EQ(t.chart->LongNoteModeWritten, c.mode);
        EXPECT_EQ(t.chart->LongNotes.size(), 1u);
        const bool logged =
            std::any_of(t.sink.lines.begin(), t.sink.lines.end(), [](const std::string& l) {
                return l.find("ignored") != std::string::npos;
            });
        EXPECT_EQ(logged, c.logged);
    }
}

TEST(LoadChart, ThirtyThousandObjectsCompileWhole) {
    // 30 measures of 1000 notes alternating between two sounds: a key-sound change each.
    std::string text;
    for (int m = 0; m < 30; ++m) {
        char head[16];
        std::snprintf(head, sizeof head, "#%03d11:", m);
        text += head;
        for (int i = 0; i < 500; ++i)
            text += "0102";
        text += "\r\n";
    }
    LoadedChart t;
    ASSERT_EQ(t.LoadText(text), 1);
    const Chart& chart = *t.chart;
    EXPECT_EQ(chart.ObjectCount(), 30000 + 30);
    EXPECT_EQ(chart.KeySoundChangeCount(), 30000);
    EXPECT_EQ(chart.TotalNotes[0], 30000);
    EXPECT_EQ(chart.Objects.back().Position, 29 * 192 + 191.808);
    for (const std::string& line : t.sink.lines)
        EXPECT_EQ(line.find("too many"), std::string::npos) << line;
}

} // namespace
} // namespace zeltra
