/*
 * Checks the rules that turn the figures of a play into a clear lamp and an EX score into a grade,
 * and the names that go with them. Each test walks a table of cases, many of them chosen on the
 * edge between two neighbouring results.
 */
#include "scores/clear_lamp.h"

#include <gtest/gtest.h>

namespace zeltra {
namespace {

// Fields of PlayFigures not set here keep their defaults; the lamp cases vary the judgement
// counts, the note total and the cleared flag.
PlayFigures Counts(int32_t fGreat, int32_t great, int32_t good, int32_t bad, int32_t poor,
                   int32_t totalNotes, bool cleared) {
    PlayFigures p;
    p.fGreat = fGreat;
    p.great = great;
    p.good = good;
    p.bad = bad;
    p.poor = poor;
    p.totalNotes = totalNotes;
    p.cleared = cleared;
    return p;
}

TEST(ClearLamp, LampOfAPlay) {
    struct Case {
        PlayFigures play;
        ClearLamp lamp;
    };
    // The judgement counts are weighed against the note total: 8 + 1 + 1 = 10 with no bad or poor
    // is a full combo, while one bad in place of the good leaves the plain clear.
    const Case cases[] = {
        {Counts(10, 0, 0, 0, 0, 10, true), ClearLamp::Max},
        {Counts(9, 1, 0, 0, 0, 10, true), ClearLamp::Perfect},
        {Counts(8, 1, 1, 0, 0, 10, true), ClearLamp::FullCombo},
        {Counts(8, 1, 0, 1, 0, 10, true), ClearLamp::Clear},
        {Counts(8, 1, 0, 0, 1, 10, false), ClearLamp::Failed},
        // Counts that prove the lamp hold below the clear line too.
        {Counts(10, 0, 0, 0, 0, 10, false), ClearLamp::Max},
        {Counts(5, 5, 0, 0, 0, 10, false), ClearLamp::Perfect},
        {Counts(1, 1, 8, 0, 0, 10, false), ClearLamp::FullCombo},
        // Not every note judged: nothing is proven beyond the gauge.
        {Counts(9, 0, 0, 0, 0, 10, true), ClearLamp::Clear},
        {Counts(9, 0, 0, 0, 0, 10, false), ClearLamp::Failed},
        {Counts(0, 0, 0, 0, 0, 0, true), ClearLamp::NoPlay},
    };
    for (const Case& c : cases)
        EXPECT_EQ(LampOf(c.play), c.lamp)
            << c.play.fGreat << " " << c.play.great << " " << c.play.good << " " << c.play.bad
            << " " << c.play.poor << " of " << c.play.totalNotes;
}

TEST(ClearLamp, GradeEdgesAreExactNinths) {
    // With 2 EX points per note, 16 of 18 is exactly 8/9 and earns AAA, while 15 falls to AA. For
    // 1000 notes, 1778 * 9 = 16002 reaches 2000 * 8 = 16000 and 1777 * 9 = 15993 does not. A chart
    // without notes gets F.
    struct Case {
        int32_t exScore;
        int32_t totalNotes;
        Grade grade;
    };
    // 9 notes: the max EX is 18 and every ninth is a whole 2 points.
    const Case cases[] = {
        {18, 9, Grade::AAA},
        {16, 9, Grade::AAA},
        {15, 9, Grade::AA},
        {14, 9, Grade::AA},
        {12, 9, Grade::A},
        {10, 9, Grade::B},
        {8, 9, Grade::C},
        {6, 9, Grade::D},
        {4, 9, Grade::E},
        {3, 9, Grade::F},
        {0, 9, Grade::F},
        // 1000 notes: 8/9 of 2000 is 1777.8; 1778 reaches it, 1777 does not.
        {1778, 1000, Grade::AAA},
        {1777, 1000, Grade::AA},
        {0, 0, Grade::F},
    };
    for (const Case& c : cases)
        EXPECT_EQ(GradeOf(c.exScore, c.totalNotes), c.grade) << c.exScore << "/" << c.totalNotes;
    EXPECT_EQ(GradeName(Grade::AAA), "AAA");
    EXPECT_EQ(GradeName(Grade::F), "F");
}

TEST(ClearLamp, NamesGoBothWays) {
    const std::pair<ClearLamp, std::string_view> names[] = {
        {ClearLamp::NoPlay, "no-play"},  {ClearLamp::Failed, "failed"},
        {ClearLamp::Clear, "clear"},     {ClearLamp::FullCombo, "full-combo"},
        {ClearLamp::Perfect, "perfect"}, {ClearLamp::Max, "max"},
    };
    for (const auto& [lamp, name] : names) {
        EXPECT_EQ(LampName(lamp), name);
        EXPECT_EQ(LampFromName(name), lamp);
    }
    // Names match exactly, so one capital letter is enough to miss.
    EXPECT_EQ(LampFromName("Max"), std::nullopt);
    EXPECT_EQ(LampFromName(""), std::nullopt);
}

} // namespace
} // namespace zeltra
