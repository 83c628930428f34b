// What a play the user played comes to at its end, and who hears of it: the figures summed
// over the sides played, the gauge graph, and the results port's calls.

#include "engine/play_outcome.h"

#include "engine/play_keys.h"
#include "engine/play_loop.h"
#include "tests/support/engine_fixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace zeltra {
namespace {

using test::EngineRig;

class FakeResults final : public PlayResults {
public:
    void Started() override { ++starts; }
    void Finished(const PlayOutcome& outcome) override { outcomes.push_back(outcome); }
    int starts = 0;
    std::vector<PlayOutcome> outcomes;
};

constexpr int32_t kGuardTick = 600000;

// At 120 BPM a measure lasts 2000 ms: a note at measure m is reached at tick 2000 m.
struct OutcomeRig : EngineRig {
    OutcomeRig() { session.ports.results = &results; }

    void LoadChart(const std::string& text) {
        Load(text, {"a.wav"});
        options.Sleep = 0;
        options.DontWait = true;
        options.UserPlay = true;
        options.PlayKeySound = false;
        SeekAt(0, 0);
    }
    // A press of `lane` 11 ms after tick `noteTick`: an fGreat.
    void Hit(int32_t lane, int32_t noteTick) {
        events.At(noteTick + 11, [this, lane] { PressLane(session, lane); });
        events.At(noteTick + 40, [this, lane] { ReleaseLane(session, lane); });
    }
    void Run() {
        events.At(kGuardTick, [this] { RequestStop(session.flags); });
        PlayLoop(session);
        ASSERT_LT(clock.now, kGuardTick) << "the play did not end by itself";
    }
    const PlayOutcome& Outcome() {
        EXPECT_EQ(results.outcomes.size(), 1u);
        return results.outcomes.back();
    }

    FakeResults results;
};

std::string Header(int player, int total) {
    return "#PLAYER " + std::to_string(player) + "\r\n#BPM 120\r\n#TOTAL " + std::to_string(total) +
           "\r\n#WAV01 a.wav\r\n";
}

TEST(PlayOutcome, TheFiguresAddUpTheSidesPlayed) {
    // Side 1: notes at measures 1, 2, 3, 4 and 6; side 2: one at measure 5.
    const std::string notes = "#00111:01\r\n#00211:01\r\n#00311:01\r\n#00411:01\r\n"
                              "#00521:01\r\n#00611:01\r\n";
    const struct {
        const char* name;
        int player;
        int32_t sides, totalNotes, fGreat, poor, maxCombo;
    } cases[] = {
        // Player 2's record is left out for #PLAYER 1.
        {"one player", 1, kSidePlayer1, 5, 4, 1, 3},
        {"two players", 2, kSidePlayer1 | kSidePlayer2, 6, 5, 1, 3},
        // Both sides on player 1's record.
        {"double play", 3, kSidePlayer1, 6, 5, 1, 3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        OutcomeRig rig;
        rig.LoadChart(Header(c.player, 300) + notes);
        // Measures 1 to 3 hit, 4 missed, 5 and 6 hit.
        for (int32_t m : {1, 2, 3})
            rig.Hit(11, 2000 * m);
        rig.Hit(21, 10000);
        rig.Hit(11, 12000);
        rig.Run();
        const PlayOutcome& o = rig.Outcome();
        EXPECT_EQ(o.mode.sides, c.sides);
        EXPECT_EQ(o.mode.longNoteMode, kLongNoteModeLn);
        EXPECT_FALSE(o.mode.judgeInMs);
        EXPECT_EQ(o.figures.totalNotes, c.totalNotes);
        EXPECT_EQ(o.figures.fGreat, c.fGreat);
        EXPECT_EQ(o.figures.poor, c.poor);
        EXPECT_EQ(o.figures.great + o.figures.good + o.figures.bad, 0);
        EXPECT_EQ(o.figures.maxCombo, c.maxCombo);
        EXPECT_EQ(o.figures.ExScore(), 2 * c.fGreat);
        EXPECT_FLOAT_EQ(static_cast<float>(o.figures.judgePoints),
                        17.0f * float(c.fGreat) - 60.0f * float(c.poor));
        EXPECT_EQ(o.header.Player, c.player);
    }
}

TEST(PlayOutcome, EarlyAndLatePressesCountAsTheScoreCountsThem) {
    OutcomeRig rig;
    rig.LoadChart(Header(1, 300) + "#00111:01\r\n#00211:01\r\n#00311:01\r\n");
    // 60 ms early and late: Greats or Goods, one early and two late.
    for (const auto& [tick, lane] : {std::pair{2000 - 71, 11}, {4060 - 11, 11}, {6060 - 11, 11}})
        rig.Hit(lane, tick);
    rig.Run();
    const PlayFigures& f = rig.Outcome().figures;
    EXPECT_EQ(f.fast, rig.Player(1).Fast);
    EXPECT_EQ(f.slow, rig.Player(1).Slow);
    EXPECT_EQ(f.fast, 1);
    EXPECT_EQ(f.slow, 2);
}

TEST(PlayOutcome, APlayClearsWhenItsGaugeEndsAtEightyOrMore) {
    const struct {
        int total;
        bool hit;
        bool cleared;
    } cases[] = {
        {58, true, true},   // 22 + 58: exactly the clear line
        {57, true, false},  // 79
        {300, false, false} // the miss empties the gauge
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.total);
        OutcomeRig rig;
        rig.LoadChart(Header(1, c.total) + "#00111:01\r\n");
        if (c.hit)
            rig.Hit(11, 2000);
        rig.Run();
        EXPECT_EQ(rig.Outcome().figures.cleared, c.cleared);
        EXPECT_EQ(rig.Outcome().gauge[0].back(), rig.Player(1).Gauge);
    }
}

TEST(PlayOutcome, CnCountsEachLongNotesEndAsANote) {
    OutcomeRig rig;
    // One long note from measure 1 to 2 and one plain note.
    rig.LoadChart(Header(1, 300) + "#LNMODE 2\r\n#00151:0101\r\n#00311:01\r\n");
    rig.Run();
    const PlayOutcome& o = rig.Outcome();
    EXPECT_EQ(o.mode.longNoteMode, kLongNoteModeCn);
    EXPECT_EQ(o.figures.totalNotes, 3);
    EXPECT_EQ(o.figures.poor, 3) << "never pressed";
}

TEST(PlayOutcome, TheGaugeGraphHoldsTheGaugeAtEachPercentOfThePlay) {
    OutcomeRig rig;
    // Notes at measures 1 and 3, the last object at measure 4 (tick 8000): point i falls at
    // tick 80 i, the hits at points 25 and 75. Two notes of total 20: 10 per fGreat.
    rig.LoadChart(Header(1, 20) + "#00111:01\r\n#00311:01\r\n#00401:01\r\n");
    rig.Hit(11, 2000);
    rig.Hit(11, 6000);
    rig.Run();
    const auto& points = rig.Outcome().gauge[0];
    ASSERT_EQ(points.size(), 101u);
    for (size_t i = 0; i < points.size(); ++i) {
        SCOPED_TRACE(i);
        // The points of the hits themselves may fall either side of the press.
        const float expected = i <= 25 ? 22.0f : i <= 75 ? 32.0f : 42.0f;
        if (i != 26 && i != 76) {
            EXPECT_EQ(points[i], expected);
        }
    }
    // Player 2 played no note: the graph stays at the start.
    EXPECT_EQ(rig.Outcome().gauge[1][50], 22.0f);
}

TEST(PlayOutcome, AGraphFromALaterStartDividesWhatIsLeft) {
    OutcomeRig rig;
    rig.LoadChart(Header(1, 20) + "#00111:01\r\n#00311:01\r\n#00401:01\r\n");
    // From measure 2 (tick 4000 of the chart) the play has 4000 ms to go: the note of
    // measure 3 falls at point 50.
    rig.SeekAt(0, 384);
    rig.Hit(11, 2000);
    rig.Run();
    const auto& points = rig.Outcome().gauge[0];
    EXPECT_EQ(points[49], 22.0f);
    EXPECT_GT(points[52], 22.0f);
}

TEST(PlayOutcome, OnlyAUserPlayToItsEndThatReplaysNoRecordIsFinished) {
    const struct {
        const char* name;
        bool demo, stop, replay, recording, recordPresses;
        bool finished;
    } cases[] = {
        {"user play", false, false, false, false, false, true},
        {"demo", true, false, false, false, false, false},
        {"stopped", false, true, false, false, false, false},
        {"replay of a record", false, false, true, false, true, false},
        // Replay on, but nothing recorded: the player's own play.
        {"replay of nothing", false, false, true, false, false, true},
        // A recording play empties the buffer first.
        {"recording", false, false, true, true, true, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        OutcomeRig rig;
        rig.LoadChart(Header(1, 300) + "#00111:01\r\n");
        rig.options.DEMOMode = c.demo;
        rig.options.PlayRec = c.replay;
        rig.options.UserRec = c.recording;
        if (c.recordPresses) {
            rig.session.record.RecordBuffer[0] = ChartObject{};
            rig.session.record.RecordBuffer[0].Channel = 11;
            rig.session.record.RecordBuffer[0].Position = 192;
            rig.session.record.RecordCount = 1;
        }
        if (c.stop)
            rig.events.At(1000, [&rig] { RequestStop(rig.session.flags); });
        rig.Run();
        EXPECT_EQ(rig.results.starts, 1);
        EXPECT_EQ(rig.results.outcomes.size(), c.finished ? 1u : 0u);
        // The score log is written as before, a replay's too.
        EXPECT_EQ(rig.scoreLog.lines.empty(), c.demo || c.stop);
    }
}

TEST(PlayOutcome, TheChartIsNamedByTheDigestOfTheBytesItWasLoadedFrom) {
    OutcomeRig rig;
    std::string seen;
    rig.loaded.digest = [&seen](std::string_view bytes) {
        seen = std::string(bytes);
        return ChartDigest{"sha256-" + std::to_string(bytes.size()),
                           "md5-" + std::to_string(bytes.size())};
    };
    const std::string text = Header(1, 300) + "#00111:01\r\n";
    rig.LoadChart(text);
    EXPECT_EQ(seen, text);
    rig.Run();
    const std::string size = std::to_string(text.size());
    EXPECT_EQ(rig.Outcome().chart, (ChartIdentity{"sha256-" + size, "md5-" + size}));

    // A later load without a digest names nothing: no identity of the chart before stays.
    rig.loaded.digest = nullptr;
    ASSERT_EQ(rig.loaded.LoadText(text, "other.bms"), 1);
    EXPECT_EQ(rig.chart.FileDigest.Sha256, "");
}

TEST(PlayOutcome, MaxComboKeepsTheLongestRunThroughABreak) {
    OutcomeRig rig;
    rig.LoadChart(Header(1, 300) + "#00111:01\r\n#00211:01\r\n#00311:01\r\n#00411:01\r\n");
    rig.Hit(11, 2000);
    rig.Hit(11, 4000);
    rig.Hit(11, 8000);
    rig.Run();
    EXPECT_EQ(rig.Player(1).MaxCombo, 2);
    EXPECT_EQ(rig.Player(1).Combo, 1);
    // A new play starts from nothing.
    rig.results.outcomes.clear();
    rig.SeekAt(rig.clock.now, 0);
    rig.Run();
    EXPECT_EQ(rig.Player(1).MaxCombo, 0);
}

} // namespace
} // namespace zeltra
