// Windows in milliseconds: the same press error gets the same judgement whatever the tempo, by
// #RANK alone, measured on the time line with its stops, at the play speed.

#include "engine/judge_windows.h"
#include "engine/judgement.h"
#include "engine/play_keys.h"
#include "tests/support/engine_fixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <string>

namespace zeltra {
namespace {

using test::EngineRig;

struct Judged {
    int32_t kind = -1;
    int32_t timing = 0;
    bool pressed = false;
    bool operator==(const Judged&) const = default;
};

class LastJudgement final : public PlayObserver {
public:
    void OnTempoChange(int32_t, double) override {}
    void OnJudgement(int32_t, int32_t, int32_t) override {}
    void OnNoteJudged(const NoteJudgement& j) override { last = {j.kind, j.timing, j.pressed}; }
    Judged last;
};

// A user play in ms mode of `chart`, stepped by hand.
struct MsRig : EngineRig {
    explicit MsRig(const std::string& chart, float speed = 1.0f) {
        Load(chart);
        session.ports.observer = &judged;
        options.UserPlay = true;
        options.JudgeInMs = true;
        options.RealHiSpeed = speed;
        SeekAt(0, 0);
        session.flags.Playing = true;
    }
    // When the play reaches `position`, in real ms from the seek.
    double MsOf(double position) const {
        return *chart.Timeline.TimeAt(position) / options.RealHiSpeed;
    }
    // A frame just before the press, then the press `errorMs` off the note at `position`;
    // frames for a second after decide what was not pressed in time.
    Judged PressOff(int32_t lane, double position, double errorMs) {
        const double tick = MsOf(position) + errorMs;
        StepAt(static_cast<int32_t>(std::floor(tick)) - 1);
        clock.now = static_cast<int32_t>(std::ceil(tick));
        PressLane(session, lane, tick);
        ReleaseLane(session, lane, tick);
        for (int32_t after = 0; after < 1000; after += 5)
            StepAt(static_cast<int32_t>(std::ceil(tick)) + after);
        return judged.last;
    }
    LastJudgement judged;
};

TEST(MsWindows, ThePressErrorDecidesByRankAloneAtAnyTempo) {
    const struct {
        const char* rank; // the #RANK line, empty for none
        MsWindows w;
    } ranks[] = {
        {"", {20, 60, 150, 220, 280}},
        {"#RANK 0\r\n", {5, 15, 37.5, 55, 70}},
        {"#RANK 1\r\n", {10, 30, 75, 110, 140}},
        {"#RANK 2\r\n", {15, 45, 112.5, 165, 210}},
        {"#RANK 3\r\n", {20, 60, 150, 220, 280}},
        {"#RANK 9\r\n", {20, 60, 150, 220, 280}},
    };
    const struct {
        double bpm;
        float speed;
    } tempos[] = {{60, 1}, {6000, 1}, {150, 1.5f}};
    for (const auto& r : ranks) {
        const MsWindows& w = r.w;
        const Judged poorMiss{kPoor, 0, false};
        const struct {
            double errorMs;
            Judged expected;
        } presses[] = {
            {0, {kFGreat, 0, true}},
            {w.FGreat - 0.5, {kFGreat, 0, true}},
            {-(w.FGreat - 0.5), {kFGreat, 0, true}},
            {w.FGreat + 0.5, {kGreat, 1, true}},
            {-(w.FGreat + 0.5), {kGreat, -1, true}},
            {w.Great + 0.5, {kGood, 1, true}},
            {-(w.Great + 0.5), {kGood, -1, true}},
            {w.Good + 0.5, {kBad, 1, true}},
            {-(w.Good + 0.5), {kBad, -1, true}},
            {w.BadLate - 0.5, {kBad, 1, true}},
            {-(w.BadEarly - 0.5), {kBad, -1, true}},
            {w.BadLate + 0.5, poorMiss},     // already missed
            {-(w.BadEarly + 0.5), poorMiss}, // not yet in reach: the note passes unplayed
        };
        for (const auto& t : tempos) {
            for (const auto& p : presses) {
                SCOPED_TRACE(std::string(r.rank) + std::to_string(t.bpm) + " BPM at speed " +
                             std::to_string(t.speed) + ", " + std::to_string(p.errorMs) + " ms");
                // The note stands at measure 10.
                MsRig rig(std::string(r.rank) + "#BPM " + std::to_string(t.bpm) +
                              "\r\n#01011:01\r\n",
                          t.speed);
                EXPECT_EQ(rig.PressOff(11, 1920, p.errorMs), p.expected);
            }
        }
    }
}

TEST(MsWindows, EachWindowMapsOntoItsClassicDistancesForThePoints) {
    const MsWindows w{20, 60, 150, 220, 280};
    for (double e = -w.BadEarly + 0.05; e < w.BadLate; e += 0.1) {
        const double off = std::fabs(e);
        const JudgeKind expected = off < w.FGreat  ? kFGreat
                                   : off < w.Great ? kGreat
                                   : off < w.Good  ? kGood
                                                   : kBad;
        ASSERT_EQ(KindForDistance(DistanceForErrorMs(w, e)), expected) << e << " ms";
    }
    EXPECT_EQ(DistanceForErrorMs(w, 0), 0);
    EXPECT_EQ(DistanceForErrorMs(w, 19.9), 2);
    EXPECT_EQ(DistanceForErrorMs(w, -105), 9);
    EXPECT_EQ(DistanceForErrorMs(w, 279.9), 23);
    EXPECT_EQ(DistanceForErrorMs(w, 5000), kMissDistance);
}

TEST(MsWindows, ANoteInAPassageTooFastToSeeCanBeHit) {
    // Measure 2 runs at 240000240 BPM (it lasts a microsecond); its note is due at 4000 ms.
    const std::string chart = "#BPM 120\r\n#BPM01 240000240\r\n#BPM02 120\r\n"
                              "#00208:01\r\n#00211:0001\r\n#00308:02\r\n";
    for (const double errorMs : {-30.0, -5.0, 0.0, 12.0, 90.0}) {
        SCOPED_TRACE(errorMs);
        MsRig rig(chart);
        const double position = 384 + 96;
        const JudgeKind expected = std::fabs(errorMs) < 20   ? kFGreat
                                   : std::fabs(errorMs) < 60 ? kGreat
                                                             : kGood;
        EXPECT_EQ(rig.PressOff(11, position, errorMs).kind, expected);
        EXPECT_EQ(rig.Player(1).Poor, 0);
    }
}

TEST(MsWindows, AStopCountsItsTime) {
    // A note where a one-second stop begins: pressed 100 ms into the stop is 100 ms late, a
    // Good, though the position has not moved (in units it would be an fGreat).
    const std::string chart = "#BPM 120\r\n#STOP01 96\r\n#00209:01\r\n#00211:01\r\n";
    MsRig rig(chart);
    EXPECT_EQ(rig.PressOff(11, 384, 100), (Judged{kGood, 1, true}));
    MsRig classic(chart);
    classic.options.JudgeInMs = false;
    EXPECT_EQ(classic.PressOff(11, 384, 100), (Judged{kFGreat, 0, true}));
}

TEST(MsWindows, LongNoteEndsFollowTheSameWindows) {
    // 6000 BPM: a measure lasts 40 ms; a long note on lane 11 from 1920 (400 ms) to 2688
    // (560 ms).
    const std::string chart = "#BPM 6000\r\n#LNTYPE 1\r\n#01051:01\r\n#01451:01\r\n";
    const struct {
        int32_t mode;
        double releaseMs; // off the end
        int32_t endKind, poor;
    } cases[] = {
        {kLongNoteModeCn, 100, kGood, 0},  {kLongNoteModeCn, -70, kGood, 0},
        {kLongNoteModeCn, 290, kPoor, 1},  {kLongNoteModeLn, -140, -1, 0},
        {kLongNoteModeLn, -160, kPoor, 1},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(std::to_string(k.mode) + ", released " + std::to_string(k.releaseMs));
        MsRig rig(chart);
        rig.options.LongNoteMode = k.mode;
        const double start = rig.MsOf(1920);
        const double end = rig.MsOf(2688);
        rig.StepAt(static_cast<int32_t>(start) - 10);
        rig.clock.now = static_cast<int32_t>(start);
        PressLane(rig.session, 11, start);
        rig.judged.last = {};
        const double release = end + k.releaseMs;
        rig.StepAt(static_cast<int32_t>(std::floor(release)) - 1);
        rig.clock.now = static_cast<int32_t>(std::ceil(release));
        ReleaseLane(rig.session, 11, release);
        EXPECT_EQ(rig.judged.last.kind, k.endKind);
        EXPECT_EQ(rig.Player(1).Poor, k.poor);
    }
}

} // namespace
} // namespace zeltra
