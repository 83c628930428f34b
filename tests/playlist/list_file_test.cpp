/*
 * Checks the binary play list format from the bytes up: first the exact layout, then round trips
 * through a file, then damaged input, and last what the list model shows for a cut file. Encoding
 * and parsing work on byte strings in memory, which lets the tests cut or overwrite single fields.
 * Writing and reading add the file on disk, and writing has to replace the old content completely.
 */
#include "playlist/list_file.h"

#include "tests/playlist/play_list_fakes.h"

#include <gtest/gtest.h>

#include <fstream>

namespace zeltra {
namespace {

ChartSummary Entry(const std::string& title, const std::string& artist, int32_t length) {
    ChartSummary e;
    e.Title = title;
    e.Artist = artist;
    e.Genre = "G";
    // 150.5 has an exact float form, so ExpectSame can compare Bpm with plain equality after a
    // round trip.
    e.Bpm = 150.5f;
    e.Player = 1;
    e.PlayLevel = 7;
    e.MidiFile = "m.mid";
    e.Rank = 2;
    e.VolWav = 100;
    e.Total = -3;
    e.LengthMs = length;
    e.ChartPath = "/charts/" + title + ".bms";
    return e;
}

void ExpectSame(const ChartSummary& a, const ChartSummary& b) {
    EXPECT_EQ(a.Title, b.Title);
    EXPECT_EQ(a.Artist, b.Artist);
    EXPECT_EQ(a.Genre, b.Genre);
    EXPECT_EQ(a.Bpm, b.Bpm);
    EXPECT_EQ(a.Player, b.Player);
    EXPECT_EQ(a.PlayLevel, b.PlayLevel);
    EXPECT_EQ(a.MidiFile, b.MidiFile);
    EXPECT_EQ(a.Rank, b.Rank);
    EXPECT_EQ(a.VolWav, b.VolWav);
    EXPECT_EQ(a.Total, b.Total);
    EXPECT_EQ(a.LengthMs, b.LengthMs);
    EXPECT_EQ(a.ChartPath, b.ChartPath);
}

TEST(ListFile, LayoutIsTheHeaderCountAndCountedFields) {
    const std::string bytes = EncodeListFile({Entry("T", "あ", 0x01020304)});
    // The header is 17 characters followed by the bytes 0, 0, 1. The explicit length of 20 keeps
    // the embedded zeros, at which a plain literal would end.
    EXPECT_EQ(bytes.substr(0, 20), std::string("Zeltrix Play List\0\0\1", 20));
    // The count field holds the highest index, not the number of entries: one entry is stored as
    // 0.
    EXPECT_EQ(bytes.substr(20, 4), std::string("\0\0\0\0", 4));
    // Title "T", then the artist in Shift-JIS: two bytes.
    EXPECT_EQ(bytes.substr(24, 3), std::string("\1\0T", 3));
    // The title took two length bytes and one character, so the artist starts at 24 + 3 = 27. Its
    // length counts encoded bytes, so one character gives 2.
    EXPECT_EQ(bytes.substr(27, 4), std::string("\2\0\x82\xA0", 4));
    // An empty list has the highest index -1, stored as four FF bytes.
    EXPECT_EQ(EncodeListFile({}), std::string("Zeltrix Play List\0\0\1\xFF\xFF\xFF\xFF", 24));
}

TEST(ListFile, RoundTripKeepsJapaneseAndKoreanTitles) {
    // Shift-JIS has no Hangul, so the Korean and mixed titles check that text outside that
    // encoding survives too. The last entries cover an empty artist, a negative length and an
    // all-default summary.
    const std::vector<ChartSummary> entries = {Entry("春の歌", "作曲者", 125000),
                                               Entry("봄노래", "가수", 1),
                                               Entry("日本と한국", "", -5), ChartSummary{}};
    test::TempDir dir;
    const std::string path = (dir.path() / "l.zxl").string();
    ASSERT_TRUE(WriteListFile(path, entries));
    const ListFileRead read = ReadListFile(path);
    EXPECT_TRUE(read.complete);
    ASSERT_EQ(read.entries.size(), entries.size());
    for (size_t k = 0; k < entries.size(); ++k)
        ExpectSame(read.entries[k], entries[k]);
}

TEST(ListFile, DamagedFilesLoadTheWholeEntriesTheyHold) {
    const std::string two = EncodeListFile({Entry("a", "x", 1), Entry("b", "y", 2)});
    std::string lying = two;
    lying[20] = '\xFF';
    lying[21] = '\xFF';
    lying[22] = '\xFF';
    lying[23] = '\x7F'; // two billion entries
    std::string garbageHeader = two;
    // The replacement is also 20 bytes long, so the count and the entries keep their offsets.
    garbageHeader.replace(0, 20, "not a play list !!!!");
    struct Case {
        const char* name;
        std::string bytes;
        size_t entries;
        bool complete;
    };
    // Only a count of -1 means a complete empty list; FE FF FF FF is -2 and reads as incomplete.
    // Bytes after the last entry and a different header text do not matter, while a cut entry is
    // dropped and those before it are kept.
    const Case cases[] = {
        {"whole", two, 2, true},
        {"trailing bytes", two + "junk", 2, true},
        {"other header", garbageHeader, 2, true},
        {"cut in the second entry", two.substr(0, two.size() - 3), 1, false},
        {"cut in the count", two.substr(0, 22), 0, false},
        {"empty file", "", 0, false},
        {"lying count", lying, 2, false},
        {"negative count", two.substr(0, 20) + std::string("\xFE\xFF\xFF\xFF", 4), 0, false},
        {"empty list", EncodeListFile({}), 0, true},
    };
    for (const Case& c : cases) {
        const ListFileRead read = ParseListFile(c.bytes);
        EXPECT_EQ(read.entries.size(), c.entries) << c.name;
        EXPECT_EQ(read.complete, c.complete) << c.name;
        // Space reserved in advance must be bounded by the bytes present. Reserving by the stored
        // count would ask for two billion entries in the lying case.
        EXPECT_LE(read.entries.capacity(), c.bytes.size() / kMinEntrySize + 1) << c.name;
    }
}

TEST(ListFile, SavingOverALongerListLeavesOnlyTheNewEntries) {
    test::TempDir dir;
    const std::string path = (dir.path() / "l.zxl").string();
    ASSERT_TRUE(WriteListFile(path, {Entry("a", "x", 1), Entry("b", "y", 2), Entry("c", "z", 3)}));
    ASSERT_TRUE(WriteListFile(path, {Entry("d", "w", 4)}));
    const ListFileRead read = ReadListFile(path);
    ASSERT_EQ(read.entries.size(), 1u);
    EXPECT_EQ(read.entries[0].Title, "d");
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()),
                            std::filesystem::directory_iterator()),
              1)
        << "no temporary file is left";
}

TEST(ListFile, LoadingADamagedFileShowsTheMessageAndKeepsWhatWasRead) {
    test::ListFixture f;
    const std::string bytes = EncodeListFile({Entry("a", "x", 61000), Entry("b", "y", 2)});
    // Losing the last byte makes the second entry incomplete, so only the first one, 61000 ms or
    // 1:01, reaches the lines and the total.
    const std::string path = f.dir.Write("cut.zxl", bytes.substr(0, bytes.size() - 1));
    f.model.ListLoad(path, false);
    EXPECT_EQ(f.view.lines, std::vector<std::string>{"x - a\t1:01"});
    EXPECT_EQ(f.view.messages,
              std::vector<std::string>{"an error occured in list loading process!"});
    EXPECT_EQ(f.view.caption, "PlayList [1songs/00:01:01] - " + path);
}

} // namespace
} // namespace zeltra
