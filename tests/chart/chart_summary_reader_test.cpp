/*
 * Writes small chart texts to temporary files, reads them back with loadBMS and compares the
 * result with values worked out by hand. The expected lengths rest on one conversion: a plain
 * measure is 192 units and a beat 48, so a stretch of units lasts units * 1250 / BPM milliseconds.
 * loadBMS fills an entry the caller owns, so some tests start from a fresh entry and one starts
 * from an entry that already holds values. The overload with a third argument also fills a
 * ChartDetails with fields the entry lacks.
 */
#include "chart/chart_summary_reader.h"

#include "tests/support/temp_dir.h"

#include <gtest/gtest.h>

namespace zeltra {
namespace {

// Each text gets a fresh entry, so what a test sees comes from that text or from the defaults. A
// failed load is recorded but does not end the test, since ASSERT_TRUE needs a function that
// returns void.
ChartSummary Summarize(const std::string& text) {
    test::TempDir dir;
    ChartSummary entry;
    EXPECT_TRUE(loadBMS(dir.Write("s.bms", text), entry));
    return entry;
}

TEST(ChartSummaryReader, EstimatesTheLengthFromMeasuresAndTempo) {
    struct Case {
        const char* name;
        std::string text;
        int32_t lengthMs;
    };
    // F0 is hex for 240 BPM: 384 units at 120 take 4000 ms and the next 192 at 240 take 1000, so
    // 5000. With measure 1 cut to 0.75, measure 2 starts at 192 + 144 = 336 units, so 3500.
    const Case cases[] = {
        {"plain", "#BPM 120\r\n#00311:01\r\n", 6000},
        {"tempo change", "#BPM 120\r\n#00203:F0\r\n#00311:01\r\n", 5000},
        {"start tempo as written", "#BPM 150.5\r\n#00311:01\r\n", 4784},
        {"short measure", "#BPM 120\r\n#00102:0.75\r\n#00211:01\r\n", 3500},
        {"carriage returns only", "#BPM 120\r#00311:01\r", 6000},
        {"line feeds only", "#BPM 120\n#00311:01\n", 6000},
        {"no tempo: 130", "#00311:01\r\n", 5538},
        {"tempo 0 from a non-hex pair: ignored", "#BPM 120\r\n#00103:ZZ\r\n#00311:01\r\n", 6000},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Summarize(c.text).LengthMs, c.lengthMs) << c.name;
}

TEST(ChartSummaryReader, ReadsTheHeaderFields) {
    // Keywords match in either case, and #BPM01 must not overwrite the 150.5 of #BPM, although
    // both begin alike.
    const ChartSummary s = Summarize("#player 3\r\n#title lower case\r\n#ARTIST  someone \r\n"
                                     "#GENRE G\r\n#BPM 150.5\r\n#BPM01 99\r\n#PLAYLEVEL 12\r\n"
                                     "#RANK 3\r\n#TOTAL 536.6\r\n#VOLWAV 100\r\n"
                                     "#MIDIFILE a.mid\r\n#WAV01 x.wav\r\n#TITLE Later wins\r\n");
    EXPECT_EQ(s.Title, "Later wins");
    EXPECT_EQ(s.Artist, "someone");
    EXPECT_EQ(s.Genre, "G");
    EXPECT_EQ(s.Bpm, 150.5f);
    EXPECT_EQ(s.Player, 3);
    EXPECT_EQ(s.PlayLevel, 12);
    EXPECT_EQ(s.Rank, 3);
    // 536.6 is rounded to the nearest whole number, not cut to 536.
    EXPECT_EQ(s.Total, 537);
    EXPECT_EQ(s.VolWav, 100);
    EXPECT_EQ(s.MidiFile, "a.mid");
}

TEST(ChartSummaryReader, ReadsTheDetailsAListDoesNotKeep) {
    struct Case {
        const char* name;
        std::string text;
        ChartDetails expected;
    };
    // An empty #SUBTITLE between two others adds no extra space to the joined text. A #DIFFICULTY
    // that is out of range or not a number leaves the earlier good one standing, so 2, 6, 0, x
    // ends as Normal.
    const Case cases[] = {
        {"each once",
         "#STAGEFILE title.png\r\n#BANNER  b a.jpg \r\n#SUBTITLE -remix-\r\n"
         "#SUBARTIST BGA: X\r\n#DIFFICULTY 4\r\n",
         {"title.png", "b a.jpg", "-remix-", "BGA: X", Difficulty::Another}},
        {"repeated lines: pictures the last, texts joined",
         "#STAGEFILE a.bmp\r\n#STAGEFILE b.bmp\r\n#subtitle [SP ANOTHER]\r\n"
         "#SUBTITLE\r\n#SUBTITLE (obj: Y)\r\n#SUBARTIST obj: Y\r\n#SUBARTIST BGA: Z\r\n",
         {"b.bmp", "", "[SP ANOTHER] (obj: Y)", "obj: Y / BGA: Z", Difficulty::Unknown}},
        {"difficulty out of range or not a number",
         "#DIFFICULTY 2\r\n#DIFFICULTY 6\r\n#DIFFICULTY 0\r\n#DIFFICULTY x\r\n",
         {"", "", "", "", Difficulty::Normal}},
        {"missing, an empty value, and longer words that only begin alike",
         "#STAGEFILE \r\n#BANNERS x.png\r\n#SUBTITLES y\r\n#DIFFICULTYX 3\r\n#TITLE T\r\n",
         {"", "", "", "", Difficulty::Unknown}},
    };
    for (const Case& c : cases) {
        test::TempDir dir;
        ChartSummary entry;
        ChartDetails details;
        ASSERT_TRUE(loadBMS(dir.Write("s.bms", c.text + "#00111:01\r\n"), entry, details))
            << c.name;
        EXPECT_EQ(details.StageFile, c.expected.StageFile) << c.name;
        EXPECT_EQ(details.Banner, c.expected.Banner) << c.name;
        EXPECT_EQ(details.SubTitle, c.expected.SubTitle) << c.name;
        EXPECT_EQ(details.SubArtist, c.expected.SubArtist) << c.name;
        EXPECT_EQ(details.Level, c.expected.Level) << c.name;
        // None of them is a field of the list's entry.
        EXPECT_EQ(entry.Title, c.text.find("#TITLE") == std::string::npos ? "" : "T") << c.name;
    }
}

TEST(ChartSummaryReader, KeepsFieldsWhoseLinesAreMissingOrBad) {
    test::TempDir dir;
    ChartSummary entry;
    entry.Title = "old";
    entry.Rank = 9;
    const std::string path = dir.Write("s.bms", "#RANDOM 2\r\n#00111:01\r\n");
    ASSERT_TRUE(loadBMS(path, entry));
    EXPECT_EQ(entry.Title, "old");
    EXPECT_EQ(entry.Rank, 9);
    EXPECT_EQ(entry.LengthMs, 1846); // 192 units at 130 BPM, the tempo of charts without one
    EXPECT_EQ(entry.ChartPath, path);

    ChartSummary untouched;
    untouched.Title = "x";
    // A failed load must leave the entry as it was, the path included.
    EXPECT_FALSE(loadBMS((dir.path() / "missing.bms").string(), untouched));
    EXPECT_EQ(untouched.Title, "x");
    EXPECT_EQ(untouched.ChartPath, "");
}

TEST(ChartSummaryReader, LongChartsStillGetAnEstimate) {
    // 999 measures and 200 tempo changes: more entries than a 1001-entry table holds.
    std::string text = "#BPM 120\r\n";
    for (int m = 0; m < 200; ++m) {
        char line[32];
        // The measure number reaches at most 199 * 4 = 796, so it keeps three digits and the line
        // fits the buffer.
        std::snprintf(line, sizeof line, "#%03d03:78\r\n", m * 4); // 120 again
        text += line;
    }
    text += "#99911:01\r\n";
    // This is 1998000 ms; the product before the division, 239760000, still fits a 32-bit int.
    EXPECT_EQ(Summarize(text).LengthMs, 999 * 192 * 1250 / 120);
}

} // namespace
} // namespace zeltra
