/*
 * Builds score log text in memory, passes it to ReadScoreLog and checks the entries and problems
 * that come back. Entry makes one log entry, and the tests join, cut or spoil such texts to form
 * whole and damaged logs. Expected line numbers count from 1 across the joined text, so changing
 * the lines Entry writes shifts them.
 */
#include "scores/score_log_reader.h"

#include <gtest/gtest.h>

namespace zeltra {
namespace {

// counts1 goes in verbatim after "1P - fGreat ", so a caller can spoil the counts; without the
// checks an entry has 12 lines instead of 14.
std::string Entry(const std::string& id, const std::string& title, const std::string& counts1,
                  bool withChecks = true) {
    std::string text = "*BMS " + id + "\r\n*INF Genre\t" + title + "\tArtist\t5\t2\t150\t20\t0\r\n";
    if (withChecks)
        text += "*OPT 1A2B,1,1,0,0,0,0,0,0\r\n*VAL 12345\r\n";
    text += "1P - fGreat " + counts1 +
            "\r\n  J-Pts: 300.5pts\r\n  Pts: 190000pts\r\n"
            "  Ex-Pts: 38pts\r\n2P - fGreat 0 Great 0 Good 0 Bad 0 Poor 0\r\n  J-Pts: 0.0pts\r\n"
            "  Pts: 0pts\r\n  Ex-Pts: 0pts\r\n----------------\r\n\r\n";
    return text;
}

TEST(ScoreLogReader, ReadsWholeEntries) {
    const std::string log = Entry("1234", "First", "18 Great 2 Good 0 Bad 0 Poor 0") +
                            Entry("-7", "Second\tpart", "1 Great 0 Good 0 Bad 0 Poor 19", false);
    const ScoreLogReading reading = ReadScoreLog(log);
    // The streamed reason is evaluated only on failure, when problems has a first element.
    EXPECT_TRUE(reading.problems.empty()) << reading.problems[0].reason;
    ASSERT_EQ(reading.entries.size(), 2u);
    const ScoreLogEntry& first = reading.entries[0];
    EXPECT_EQ(first.line, 1);
    EXPECT_EQ(first.bmsId, 1234);
    EXPECT_EQ(first.genre, "Genre");
    EXPECT_EQ(first.title, "First");
    EXPECT_EQ(first.artist, "Artist");
    EXPECT_EQ(first.playLevel, 5);
    EXPECT_EQ(first.rank, 2);
    EXPECT_EQ(first.totalNotes, (std::array<int32_t, 2>{20, 0}));
    EXPECT_EQ(first.players[0].fGreat, 18);
    EXPECT_EQ(first.players[0].great, 2);
    EXPECT_EQ(first.players[0].judgePoints, 300.5);
    EXPECT_EQ(first.players[0].points, 190000);
    EXPECT_EQ(first.players[1].JudgedCount(), 0);
    EXPECT_EQ(reading.entries[1].bmsId, -7);
    // The tab inside the title adds a field to the tab-separated *INF line, yet the title must
    // come back whole.
    EXPECT_EQ(reading.entries[1].title, "Second\tpart");
    EXPECT_EQ(reading.entries[1].players[0].poor, 19);
}

TEST(ScoreLogReader, ADamagedOrCutLogKeepsItsWholeEntriesAndNamesTheRest) {
    const std::string whole = Entry("1", "Whole", "20 Great 0 Good 0 Bad 0 Poor 0");
    const std::string garbled = Entry("2", "Garbled", "20 Great x Good 0 Bad 0 Poor 0");
    const std::string full = Entry("3", "Cut", "20 Great 0 Good 0 Bad 0 Poor 0");
    // Cut after its J-Pts line, and in the middle of its Pts line.
    const std::string cut = full.substr(0, full.find("  Pts:"));
    // The label takes 6 characters, so 9 leave "  Pts: 19", a number without its "pts" ending.
    const std::string cutInLine = full.substr(0, full.find("  Pts:") + 9);
    struct Case {
        std::string log;
        size_t entries;
        int problemLine;
        std::string reason;
    };
    const Case cases[] = {
        {garbled + whole, 1, 5, "the 1P counts do not read"},
        {whole + cut, 1, 15, "the entry is cut short"},
        {whole + cutInLine, 1, 21, "the Pts line does not read"},
        {whole + "garbage\r\n" + whole, 2, 15, "a line outside any entry"},
        {cut + whole, 1, 1, "the entry ends before its results"},
        {std::string("\xff\xfe\x00*BMS", 7), 0, 1, "a line outside any entry"},
    };
    for (const Case& c : cases) {
        const ScoreLogReading reading = ReadScoreLog(c.log);
        EXPECT_EQ(reading.entries.size(), c.entries) << c.reason;
        ASSERT_EQ(reading.problems.size(), 1u) << c.reason;
        EXPECT_EQ(reading.problems[0].line, c.problemLine) << c.reason;
        EXPECT_EQ(reading.problems[0].reason, c.reason);
    }
}

} // namespace
} // namespace zeltra
