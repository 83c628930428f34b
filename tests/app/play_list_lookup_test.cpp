// The play list's scores: a chart file known by its path, or learnt from its bytes when moved,
// and the best of the play mode in force.

#include "app/play_list_lookup.h"

#include "scores/chart_identity.h"
#include "tests/support/temp_dir.h"

#include <gtest/gtest.h>

namespace zeltra {
namespace {

// The note count is fixed, so the bests in the table differ only in lamp and EX score.
BestScore Best(ClearLamp lamp, int ex) {
    BestScore best;
    best.lamp = lamp;
    best.exScore = ex;
    best.totalNotes = 100;
    return best;
}

TEST(PlayListLookup, TheModesBestIsItsBestLampThenItsBestScoreWhicheverSidesPlayed) {
    const std::vector<ModeBest> bests = {
        {PlayMode{1, false, 1}, Best(ClearLamp::Clear, 150)},
        {PlayMode{1, false, 3}, Best(ClearLamp::FullCombo, 120)},
        {PlayMode{1, true, 1}, Best(ClearLamp::Max, 200)},
        {PlayMode{2, false, 1}, Best(ClearLamp::Failed, 190)},
    };
    // Mode 1 without inMs has two bests: the full combo with 120 wins over the clear with 150,
    // because the lamp is compared before the score. Mode 3 has none and gives an empty result.
    const struct {
        int32_t lnMode;
        bool inMs;
        std::optional<int> ex;
    } cases[] = {{1, false, 120}, {1, true, 200}, {2, false, 190}, {3, false, std::nullopt}};
    for (const auto& c : cases) {
        const auto best = BestInMode(bests, c.lnMode, c.inMs);
        ASSERT_EQ(best.has_value(), c.ex.has_value()) << c.lnMode << c.inMs;
        if (best) {
            EXPECT_EQ(best->exScore, *c.ex);
        }
    }
}

TEST(PlayListLookup, AMovedChartIsLearntFromItsBytesAndThenShowsItsBest) {
    test::TempDir dir;
    ScoreDatabase database(dir.path() / "scores.db");
    ASSERT_TRUE(database.IsOpen());
    const std::string bytes = "#TITLE Moved\r\n#00111:01\r\n";
    const std::string played = dir.Write("played.bms", bytes);
    // One fGreat on the only note: the lookups below show it as lamp Max with an EX score of 2.
    PlayFigures figures;
    figures.fGreat = 1;
    figures.totalNotes = 1;
    figures.cleared = true;
    const ChartIdentity identity = IdentityOfBytes(bytes);
    ASSERT_TRUE(database.Record(identity, PlayMode{1, false, 1}, figures, 1000).error.empty());
    // Ties this path to the chart's identity, so the first lookup can answer at once.
    ASSERT_TRUE(database.RememberFile(*StampOfFile(played), identity).empty());

    int learnt = 0;
    PlayListLookup lookup(
        database,
        [] {
            return std::pair<int32_t, bool>{1, false};
        },
        [&] { ++learnt; });
    ASSERT_TRUE(lookup(played).has_value()) << "known by its path";
    EXPECT_EQ(lookup(played)->lamp, ClearLamp::Max);

    const std::string moved = dir.Write("sub/renamed.bme", bytes);
    EXPECT_FALSE(lookup(moved).has_value()) << "not known yet: learnt meanwhile";
    // Waits for the learning that the lookup above began; without it the next checks would race
    // with it.
    lookup.FinishLearning();
    EXPECT_EQ(learnt, 1);
    ASSERT_TRUE(lookup(moved).has_value());
    EXPECT_EQ(lookup(moved)->exScore, 2);

    // Neither a missing file nor another chart shows anything, and neither is asked for twice.
    EXPECT_FALSE(lookup((dir.path() / "gone.bms").string()).has_value());
    const std::string other = dir.Write("other.bms", "#TITLE Other\r\n");
    EXPECT_FALSE(lookup(other).has_value());
    lookup.FinishLearning();
    EXPECT_FALSE(lookup(other).has_value());
    // One for the moved chart and one for the other chart. The missing file adds nothing to the
    // count, and the known path did not either.
    EXPECT_EQ(learnt, 2);
}

} // namespace
} // namespace zeltra
