// The play record file: what a save writes byte for byte, what a load takes back, the chart
// check, the extension and replace rules, and files that are short or whose count lies.

#include "record/record_file.h"

#include "tests/support/file_size_limit.h"
#include "tests/support/temp_dir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include <unistd.h>

namespace zeltra {
namespace {

// Answers the dialogs from its fields and keeps what it was asked.
struct ScriptedUi final : RecordFileUi {
    // Hands back the scripted path; an empty one stands for a cancelled dialog. The count lets a
    // test tell that no dialog was opened.
    std::string ChooseSave() override {
        ++saveDialogs;
        return savePath;
    }
    std::string ChooseOpen() override {
        ++openDialogs;
        return openPath;
    }
    bool AskReplace(const std::string& path) override {
        replaceAsked.push_back(path);
        return replace;
    }
    void ShowMessage(const std::string& text, const std::string& title) override {
        messages.push_back(title + ": " + text);
    }

    std::string savePath, openPath;
    bool replace = true;
    int saveDialogs = 0, openDialogs = 0;
    std::vector<std::string> replaceAsked, messages;
};

// A file that cannot be opened gives an empty string, the same as an empty file, so a test that
// cares which it is must ask the file system.
std::string Slurp(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

// Shows how a recorded press uses the fields of a chart object: MeasureOffset carries the colour,
// Channel the lane and Value the WAV number. Judged keeps its default.
ChartObject Press(int32_t measure, double position, int32_t colour, int32_t lane, int32_t wav) {
    ChartObject entry;
    entry.Measure = measure;
    entry.Position = position;
    entry.MeasureOffset = colour;
    entry.Channel = lane;
    entry.Value = wav;
    return entry;
}

bool SameEntry(const ChartObject& a, const ChartObject& b) {
    return a.Measure == b.Measure && a.Position == b.Position &&
           a.MeasureOffset == b.MeasureOffset && a.Channel == b.Channel && a.Value == b.Value &&
           a.Judged == b.Judged;
}

struct RecordRig : ::testing::Test {
    RecordRig() {
        log.AddSink(&sink);
        // Four different bytes, so that a wrong byte order in the file would show. The id is also
        // what ties a record to its chart.
        chart.BmsId = 0x01020304;
        chart.TotalNotes = {300, 12};
        chart.header.Rank = 2;
        chart.header.Bpm = 150.5f;
        // Three presses as a recording play leaves them: the rest of the 10001 entries empty.
        record.RecordBuffer[0] = Press(1, 192, 0x00FFFF, 11, 3);
        record.RecordBuffer[1] = Press(1, 240, 0x0000FF, 16, 0x50);
        record.RecordBuffer[2] = Press(2, 384, 0xFF8000, 29, 1295);
        record.RecordCount = 3;
    }
    RecordFileContext Context(RecordState& state) { return {state, chart, log, ui}; }
    // Runs a whole save through the scripted dialog and reads the file under the name the save
    // should have used. It saves the rig's own record, whose buffer shrinks in the process.
    std::string Saved(const std::string& typed) {
        ui.savePath = (dir.path() / typed).string();
        SaveRecord(Context(record));
        return Slurp(WithRecordExtension(ui.savePath));
    }

    Log log;
    CollectingLogSink sink;
    Chart chart;
    RecordState record;
    ScriptedUi ui;
    test::TempDir dir;
};

TEST_F(RecordRig, SaveWritesTheHeaderAndNPlusOneEntriesAndLoadTakesThemBack) {
    const std::string bytes = Saved("take1");
    // 12 bytes of header and 4 entries of 22, each with five fields of four bytes and one of two.
    // The count field says 3, since the entry after the last press is written but not counted.
    ASSERT_EQ(bytes.size(), 100u);
    EXPECT_EQ(bytes.substr(0, 4), std::string("\x04\x03\x02\x01", 4));
    EXPECT_EQ(bytes.substr(8, 4), std::string("\x03\0\0\0", 4));
    // Entry 1: measure 1, position 240, colour, lane 16, WAV 0x50, Judged 0.
    EXPECT_EQ(bytes.substr(12 + 22, 22),
              std::string("\x01\0\0\0\xF0\0\0\0\xFF\0\0\0\x10\0\0\0\x50\0\0\0\0\0", 22));
    // Offset 78 is 12 + 3 x 22, the start of the uncounted entry, which is all zeros.
    EXPECT_EQ(bytes.substr(78), std::string(22, '\0'));
    // The save also cuts the buffer in memory from its full capacity to RecordCount + 1 entries.
    EXPECT_EQ(record.RecordBuffer.size(), 4u);

    RecordState loaded;
    std::string path = ui.savePath + ".zxd";
    LoadRecord(Context(loaded), path);
    ASSERT_EQ(loaded.RecordCount, 3);
    ASSERT_EQ(loaded.RecordBuffer.size(), 4u);
    for (size_t k = 0; k < 4; ++k)
        EXPECT_TRUE(SameEntry(loaded.RecordBuffer[k], record.RecordBuffer[k])) << k;
    EXPECT_EQ(sink.lines,
              (std::vector<std::string>{"----------------", "J-Pts: 0", "----------------"}));
    EXPECT_TRUE(ui.messages.empty());
}

// Only a dot after the last separator counts, and both kinds of slash separate: my.d/take gets the
// extension though its folder has a dot. A lone dot at the end is enough to keep the name as
// typed.
TEST_F(RecordRig, SaveAppendsTheExtensionOnlyToANameWithoutADot) {
    const struct {
        const char* typed;
        const char* used;
    } cases[] = {
        {"take", "take.zxd"}, {"take.zxd", "take.zxd"},       {"take.dat", "take.dat"},
        {"take.", "take."},   {"my.d/take", "my.d/take.zxd"}, {"my.d\\take", "my.d\\take.zxd"},
        {"d\\t.x", "d\\t.x"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        EXPECT_EQ(WithRecordExtension(c.typed), c.used);
    }
    Saved("plain");
    EXPECT_TRUE(std::filesystem::exists(dir.path() / "plain.zxd"));
    EXPECT_FALSE(std::filesystem::exists(dir.path() / "plain"));
}

TEST_F(RecordRig, SaveAsksBeforeReplacingAndWritesNothingWithoutPressesOrAPath) {
    const std::string existing = dir.Write("old.zxd", "keep me");
    ui.replace = false;
    Saved("old");
    // The question names the file with its extension added, so the name must be completed before
    // the check for an existing file.
    EXPECT_EQ(ui.replaceAsked, std::vector<std::string>{existing});
    EXPECT_EQ(Slurp(existing), "keep me");
    ui.replace = true;
    EXPECT_EQ(Saved("old").size(), 100u);
    // Nothing is left beside the file it replaced.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}), 1);

    ui.savePath.clear();
    SaveRecord(Context(record));
    // Two saves of old and this cancelled one make three dialogs. A record without presses returns
    // before the dialog, so the count stays at 3 below.
    EXPECT_EQ(ui.saveDialogs, 3);
    RecordState empty;
    SaveRecord(Context(empty));
    EXPECT_EQ(ui.saveDialogs, 3);
}

TEST_F(RecordRig, AFailedSaveKeepsTheOldFileAndSaysSo) {
    const std::string existing = dir.Write("take.zxd", "old");
    {
        // A save is 100 bytes, so a limit of 16 makes the write fail. The block ends the limit's
        // lifetime before the checks. The old file survives only if the new bytes go elsewhere
        // first and take its place at the end.
        const test::FileSizeLimit full(16);
        ASSERT_TRUE(full.active());
        Saved("take.zxd");
    }
    EXPECT_EQ(Slurp(existing), "old");
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}), 1)
        << "no temporary is left";
    ASSERT_EQ(sink.lines.size(), 1u);
    EXPECT_NE(sink.lines[0].find("could not be written"), std::string::npos);
}

TEST_F(RecordRig, ARecordOfAnotherChartIsRefusedAndChangesNothing) {
    Saved("take");
    chart.BmsId = 77;
    RecordState current;
    // A count that an accepted load would overwrite. The buffer still at full capacity is a second
    // sign, as such a load leaves count + 1 entries.
    current.RecordCount = 5;
    std::string path = (dir.path() / "take.zxd").string();
    LoadRecord(Context(current), path);
    EXPECT_EQ(ui.messages, std::vector<std::string>{"bms-id is not collect: this record file "
                                                    "cannot use for this BMS!"});
    EXPECT_EQ(current.RecordCount, 5);
    EXPECT_EQ(current.RecordBuffer.size(), size_t(kRecordCapacity));
    EXPECT_TRUE(sink.lines.empty());
}

TEST_F(RecordRig, AShortFileReadsItsMissingTailAsZerosAndALyingCountIsCut) {
    const std::string full = Saved("take");
    // Sets the count at bytes 8 to 11, lowest byte first, in its own copy of the file. Through
    // uint32_t, -5 becomes FB FF FF FF.
    auto withCount = [](std::string bytes, int32_t count) {
        for (int i = 0; i < 4; ++i)
            bytes[8 + i] = static_cast<char>(static_cast<uint32_t>(count) >> (8 * i));
        return bytes;
    };
    // An entry that has only begun still counts: 64 bytes are 12 + 2 x 22 + 8, so the count of 3
    // stands. With 34 bytes there is one entry, so the count becomes 1. A negative count becomes
    // 0, while entry 0 is still read into the extra place.
    const struct {
        const char* name;
        std::string bytes;
        int32_t count;          // presses taken
        int32_t lastWholeEntry; // entries up to here as saved, the rest zero
        bool cut;               // the count was more than the file holds
    } cases[] = {
        {"whole", full, 3, 3, false},
        {"without its extra entry", full.substr(0, 78), 3, 2, false},
        // Entry 2 keeps its Measure and Position; its other fields read as zero.
        {"inside entry 2", full.substr(0, 64), 3, 1, false},
        {"only entry 0", full.substr(0, 34), 1, 0, true},
        {"header only", full.substr(0, 12), 0, -1, true},
        {"a count of 2^31 - 1", withCount(full.substr(0, 34), 2147483647), 1, 0, true},
        {"a negative count", withCount(full, -5), 0, 0, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        sink.lines.clear();
        RecordState loaded;
        std::string path = dir.Write("short.zxd", c.bytes);
        LoadRecord(Context(loaded), path);
        ASSERT_EQ(loaded.RecordCount, c.count);
        ASSERT_EQ(loaded.RecordBuffer.size(), size_t(c.count) + 1);
        for (int32_t k = 0; k <= c.count; ++k) {
            const ChartObject expected =
                k <= c.lastWholeEntry ? record.RecordBuffer[size_t(k)] : ChartObject{};
            if (c.bytes.size() == 64 && k == 2)
                EXPECT_TRUE(SameEntry(loaded.RecordBuffer[2], Press(2, 384, 0, 0, 0)));
            else
                EXPECT_TRUE(SameEntry(loaded.RecordBuffer[size_t(k)], expected)) << k;
        }
        // The J-Pts block takes three lines; a reduced count adds one.
        EXPECT_EQ(sink.lines.size(), c.cut ? 4u : 3u);
    }
}

TEST_F(RecordRig, WhatIsNoRecordLeavesTheBufferAndAnEmptyPathAsksForOne) {
    const struct {
        const char* name;
        bool write;
        std::string bytes;
        const char* logged;
    } cases[] = {
        {"missing", false, "", "Err[not exist] :"},
        {"shorter than its header", true, std::string("\x04\x03\x02\x01\0\0\0\0", 8),
         "Err: not a play record"},
        {"empty", true, "", "Err: not a play record"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        sink.lines.clear();
        std::string path = (dir.path() / "none.zxd").string();
        std::filesystem::remove(path);
        if (c.write)
            dir.Write("none.zxd", c.bytes);
        LoadRecord(Context(record), path);
        EXPECT_EQ(record.RecordCount, 3);
        ASSERT_EQ(sink.lines.size(), 1u);
        EXPECT_NE(sink.lines[0].find(c.logged), std::string::npos) << sink.lines[0];
    }
    EXPECT_EQ(ui.openDialogs, 0);

    // An empty path opens the dialog, and the choice is written back to the caller's string; after
    // a cancel it stays empty. The named paths above opened no dialog, so the total is 2.
    std::string path;
    LoadRecord(Context(record), path); // cancelled
    EXPECT_TRUE(path.empty());
    Saved("take");
    ui.openPath = ui.savePath + ".zxd";
    RecordState loaded;
    LoadRecord(Context(loaded), path);
    EXPECT_EQ(path, ui.openPath);
    EXPECT_EQ(loaded.RecordCount, 3);
    EXPECT_EQ(ui.openDialogs, 2);
}

TEST_F(RecordRig, TheJPtsFieldGivesBackJToOneDecimalWithTheSameChart) {
    // BPM 240000240 times 17 is 4080004080, more than an int32_t can hold, while the last chart
    // has a rank below zero and a BPM below one. The same J must come back with each of them.
    const struct {
        int32_t notes, rank;
        float bpm;
    } charts[] = {{312, 2, 150.5f}, {0, 0, 0}, {4000, 3, 240000240.f}, {1, -1, 0.24f}};
    // Values are rounded to one decimal. -0.04 must print as 0 without a minus sign, which
    // comparing numbers alone would miss, since -0.0 equals 0.
    const struct {
        double j, shown;
        const char* logged;
    } values[] = {{0, 0, "J-Pts: 0"},
                  {12.34, 12.3, "J-Pts: 12.3"},
                  {-4.5, -4.5, "J-Pts: -4.5"},
                  {99999.96, 100000, "J-Pts: 100000"},
                  {-0.04, 0, "J-Pts: 0"}};
    for (const auto& c : charts) {
        chart.TotalNotes = {c.notes, 0};
        chart.header.Rank = c.rank;
        chart.header.Bpm = c.bpm;
        for (const auto& v : values) {
            SCOPED_TRACE(std::to_string(c.bpm) + " " + v.logged);
            EXPECT_EQ(JPtsFromField(JPtsField(v.j, chart), chart), v.shown);
            sink.lines.clear();
            RecordState loaded;
            std::string path =
                dir.Write("j.zxd", RecordFileBytes(chart.BmsId, JPtsField(v.j, chart), record));
            LoadRecord(Context(loaded), path);
            ASSERT_EQ(sink.lines.size(), 3u);
            EXPECT_EQ(sink.lines[1], v.logged);
        }
    }
    // The chart alone decides the field of a record this program writes.
    chart.TotalNotes = {312, 0};
    chart.header.Rank = 2;
    chart.header.Bpm = 150.5f;
    // With J at 0 only the chart's part is left: 40872 + 2062 + 2558 = 45492.
    EXPECT_EQ(JPtsField(0, chart), 312 * 131 + 2 * 1031 + 2558); // 150.5 x 17 = 2558.5, to even
}

} // namespace
} // namespace zeltra
