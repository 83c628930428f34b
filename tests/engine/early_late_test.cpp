// Every judgement but fGreat and a miss knows whether its press (or release) came early or
// late: each player counts them, the display is told which, and the result status says both.

#include "engine/judgement.h"
#include "engine/play_keys.h"
#include "engine/score_report.h"
#include "tests/support/engine_fixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace zeltra {
namespace {

using test::EngineRig;

// At 1250 BPM a unit lasts one millisecond: a note at 192 is due at 192 ms.
constexpr std::string_view kFastChart = "#BPM 1250\r\n#00111:01\r\n#00121:01\r\n";

class TimingRecorder final : public PlayObserver {
public:
    void OnTempoChange(int32_t, double) override {}
    void OnJudgement(int32_t, int32_t, int32_t) override {}
    void OnNoteJudged(const NoteJudgement& j) override { timing = j.timing; }
    int32_t timing = 99;
};

struct TimingRig : EngineRig {
    TimingRig() {
        Load(kFastChart);
        session.ports.observer = &recorder;
        options.UserPlay = true;
        SeekAt(0, 0);
        session.flags.Playing = true;
        StepAt(170); // both notes are their lanes' targets
    }
    void PressAt(int32_t lane, double tick) {
        clock.now = static_cast<int32_t>(std::ceil(tick));
        PressLane(session, lane, tick);
        ReleaseLane(session, lane, tick);
    }
    TimingRecorder recorder;
};

TEST(EarlyLate, APressOnEitherSideOfItsNoteIsFastOrSlow) {
    const struct {
        double tick;
        int32_t kind;
        int32_t fast, slow, shown;
    } cases[] = {
        {192, kFGreat, 0, 0, 0}, {190, kFGreat, 0, 0, 0}, {194.5, kFGreat, 0, 0, 0},
        {188, kGreat, 1, 0, -1}, {196, kGreat, 0, 1, 1},  {184, kGood, 1, 0, -1},
        {201, kGood, 0, 1, 1},   {175, kBad, 1, 0, -1},   {209, kBad, 0, 1, 1},
        {160, kPoor, 1, 0, -1}, // too early: a Poor that came early
    };
    for (const auto& k : cases) {
        SCOPED_TRACE("pressed at " + std::to_string(k.tick));
        TimingRig rig;
        rig.PressAt(11, k.tick);
        const PlayerScore& p = rig.Player(1);
        EXPECT_EQ(p.JudgeShown, k.kind);
        EXPECT_EQ(p.Fast, k.fast);
        EXPECT_EQ(p.Slow, k.slow);
        EXPECT_EQ(p.TimingShown, k.shown);
        EXPECT_EQ(rig.recorder.timing, k.shown);
    }
}

TEST(EarlyLate, AMissIsNeitherAndClearsWhatTheDisplayShows) {
    TimingRig rig;
    rig.PressAt(11, 200); // Good, late
    ASSERT_EQ(rig.Player(1).TimingShown, 1);
    rig.StepAt(300); // the note of lane 21 is far past its miss line
    const PlayerScore& p2 = rig.Player(2);
    EXPECT_EQ(p2.Poor, 1);
    EXPECT_EQ(p2.Fast + p2.Slow, 0);
    EXPECT_EQ(p2.TimingShown, 0);
    EXPECT_EQ(rig.recorder.timing, 0);
    EXPECT_EQ(rig.Player(1).Slow, 1) << "the other player keeps its count";
}

// 120 BPM, one long note on lane 11 from 192 (2000 ms) to 288 (3000 ms).
constexpr std::string_view kLongNoteChart = "#BPM 120\r\n#LNTYPE 1\r\n#00151:0101\r\n";

TEST(EarlyLate, AnLnLetGoTooEarlyIsAnEarlyPoorInPlaceOfItsStart) {
    const struct {
        double pressMs;
        int32_t fast, slow;
    } cases[] = {{2000, 1, 0}, {2060, 1, 0}, {1940, 1, 0}};
    for (const auto& k : cases) {
        SCOPED_TRACE("pressed at " + std::to_string(k.pressMs));
        EngineRig rig;
        rig.Load(kLongNoteChart);
        rig.options.UserPlay = true;
        rig.SeekAt(0, 0);
        rig.session.flags.Playing = true;
        rig.StepAt(1700);
        rig.clock.now = 2100;
        PressLane(rig.session, 11, k.pressMs);
        ASSERT_EQ(rig.Player(1).Fast + rig.Player(1).Slow, k.pressMs == 2000 ? 0 : 1);
        rig.clock.now = 2500;
        ReleaseLane(rig.session, 11, 2500.0);
        const PlayerScore& p = rig.Player(1);
        EXPECT_EQ(p.Poor, 1);
        EXPECT_EQ(p.FGreat + p.Great + p.Good + p.Bad, 0);
        EXPECT_EQ(p.Fast, k.fast);
        EXPECT_EQ(p.Slow, k.slow);
        EXPECT_EQ(p.TimingShown, -1);
    }
}

TEST(EarlyLate, TheResultStatusGivesBothPlayersCountsWhenThereAreAny) {
    EngineRig rig;
    rig.Load(kFastChart);
    EXPECT_EQ(ResultStatusText(rig.session), "J-Pts: 0.0pts");
    rig.Player(1).Fast = 2;
    rig.Player(1).Slow = 1;
    rig.Player(2).Slow = 4;
    rig.Player(1).JPts = 30;
    EXPECT_EQ(ResultStatusText(rig.session), "J-Pts: 30.0pts  FAST 2 SLOW 5");
}

} // namespace
} // namespace zeltra
