// Key presses judged at their own moment on the chart's time line: the same presses give the
// same judgements at any frame rate, and a press is judged where the play stood when it
// happened, not where the next or last frame found it.

#include "engine/judgement.h"
#include "engine/play_keys.h"
#include "tests/support/engine_fixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <vector>

namespace zeltra {
namespace {

using test::EngineRig;

class NoteRecorder final : public PlayObserver {
public:
    void OnTempoChange(int32_t, double) override {}
    void OnJudgement(int32_t, int32_t, int32_t) override {}
    void OnNoteJudged(const NoteJudgement& j) override { notes[j.index] = {j.kind, j.distance}; }
    std::map<int32_t, std::pair<int32_t, int32_t>> notes; // index: kind, distance
};

// Tempo changes (03 and 08), a stop, a short measure, notes on both sides.
constexpr std::string_view kTimingChart =
    "#BPM 150\r\n#BPM01 240\r\n#STOP01 48\r\n"
    "#00102:0.75\r\n#00111:01010101\r\n#00112:00010001\r\n"
    "#00208:01\r\n#00213:0101010101010101\r\n"
    "#00309:0001\r\n#00311:01010101\r\n#00321:00000101\r\n"
    "#00403:78\r\n#00415:0101010101010101\r\n#00425:01000100\r\n";

struct Press {
    double ms;
    int32_t lane;
};

// Presses around every note: on time, a little early or late, late enough for Bad, one
// missing, one doubled, and one on a lane without notes.
std::vector<Press> PressesAround(const Chart& chart) {
    const double offsets[] = {0, 9, -14, 35, 1e9, -60, 70, 4, -25, 140};
    std::vector<Press> presses;
    int n = 0;
    for (const ChartObject& object : chart.Objects) {
        if (!IsJudgedNoteChannel(object.Channel))
            continue;
        const double at = *chart.Timeline.TimeAt(object.Position);
        const double offset = offsets[n++ % std::size(offsets)];
        if (offset < 1e9)
            presses.push_back({at + offset, object.Channel});
        if (n % 7 == 0)
            presses.push_back({at + 20, object.Channel});
        if (n % 5 == 0)
            presses.push_back({at - 3, 19});
    }
    std::stable_sort(presses.begin(), presses.end(),
                     [](const Press& a, const Press& b) { return a.ms < b.ms; });
    return presses;
}

// Every press comes `shiftMs` later than PressesAround says, judged with `judgeOffsetMs`.
std::map<int32_t, std::pair<int32_t, int32_t>> PlayWithPresses(int32_t stepMs, double shiftMs = 0,
                                                               int32_t judgeOffsetMs = 0) {
    EngineRig rig(stepMs);
    rig.Load(kTimingChart);
    NoteRecorder recorder;
    rig.session.ports.observer = &recorder;
    rig.options.Sleep = 0;
    rig.options.DontWait = true;
    rig.options.UserPlay = true;
    rig.options.DEMOMode = false;
    rig.options.JudgeOffsetMs = judgeOffsetMs;
    for (Press press : PressesAround(rig.chart)) {
        press.ms += shiftMs;
        rig.events.At(static_cast<int32_t>(std::ceil(press.ms)), [&rig, press] {
            PressLane(rig.session, press.lane, press.ms);
            ReleaseLane(rig.session, press.lane);
        });
    }
    rig.SeekAt(0, 0);
    PlayLoop(rig.session);
    return recorder.notes;
}

TEST(TimedPresses, TheSamePressesGetTheSameJudgementsAtAnyFrameRate) {
    const auto atOne = PlayWithPresses(1);
    std::map<int32_t, int> kinds;
    for (const auto& [index, judged] : atOne)
        ++kinds[judged.first];
    // Every kind occurs, so that the comparison below means something.
    for (int32_t kind : {kPoor, kBad, kGood, kGreat, kFGreat})
        EXPECT_GT(kinds[kind], 0) << "kind " << kind;
    for (int32_t step : {7, 16, 33}) {
        SCOPED_TRACE("step " + std::to_string(step) + " ms");
        EXPECT_EQ(PlayWithPresses(step), atOne);
    }
}

TEST(TimedPresses, AJudgeOffsetJudgesPressesAsIfTheyCameThatMuchEarlier) {
    const auto unshifted = PlayWithPresses(1);
    const struct {
        double shiftMs;
        int32_t offsetMs;
    } cases[] = {{20, 20}, {-35, -35}, {300, 300}};
    for (const auto& k : cases) {
        for (int32_t step : {1, 16}) {
            SCOPED_TRACE("shift " + std::to_string(k.shiftMs) + " ms, step " +
                         std::to_string(step) + " ms");
            EXPECT_EQ(PlayWithPresses(step, k.shiftMs, k.offsetMs), unshifted);
        }
    }
    EXPECT_NE(PlayWithPresses(1, 20), unshifted) << "without the offset the shift tells";
}

// At 1250 BPM a unit lasts one millisecond: 3 ms are the step from fGreat to Great.
constexpr std::string_view kFastChart = "#BPM 1250\r\n#00111:01\r\n#00112:01\r\n";

TEST(TimedPresses, APressIsJudgedAtItsOwnPositionNotAtTheFramesAroundIt) {
    EngineRig rig;
    rig.Load(kFastChart);
    NoteRecorder recorder;
    rig.session.ports.observer = &recorder;
    rig.options.UserPlay = true;
    const int32_t on11 = rig.IndexOf(11, 192);
    const int32_t on12 = rig.IndexOf(12, 192);
    rig.SeekAt(0, 0);
    rig.session.flags.Playing = true;
    rig.StepAt(180); // both notes become their lanes' targets

    // Pressed exactly on the note, handled after a frame 3 ms later.
    rig.StepAt(195);
    PressLane(rig.session, 11, 192.0);
    // Pressed 3 ms early, handled after a frame exactly on the note.
    rig.StepAt(192);
    PressLane(rig.session, 12, 189.0);

    EXPECT_EQ(recorder.notes[on11], std::make_pair(int32_t(kFGreat), 0));
    EXPECT_EQ(recorder.notes[on12], std::make_pair(int32_t(kGreat), 3));
}

TEST(TimedPresses, AFrameAfterALatePressDoesNotMissTheNoteFirst) {
    // The press came 17 ms late (a Bad) but waited in the queue: the frame that runs before it
    // is handled stands 36 units past the note, beyond the miss line. The play loop decides
    // misses only up to the moment its last pump of events began, so the press still finds
    // its note.
    EngineRig rig(19);
    rig.Load(kFastChart);
    NoteRecorder recorder;
    rig.session.ports.observer = &recorder;
    rig.options.Sleep = 0;
    rig.options.DontWait = true;
    rig.options.UserPlay = true;
    rig.events.At(229, [&rig] { PressLane(rig.session, 11, 209.0); });
    rig.SeekAt(0, 0);
    PlayLoop(rig.session);
    EXPECT_EQ(recorder.notes[rig.IndexOf(11, 192)], std::make_pair(int32_t(kBad), 17));
}

TEST(TimedPresses, APressWhileNoPlayStepsDecidesNoMisses) {
    // After a stop the clock's anchor no longer says where the play stands.
    for (const bool held : {false, true}) {
        SCOPED_TRACE(held ? "held by the playfield" : "stopped");
        EngineRig rig;
        rig.Load(kFastChart);
        rig.options.UserPlay = true;
        rig.SeekAt(0, 0);
        rig.session.flags.Playing = true;
        rig.StepAt(180);
        const int32_t target = rig.Pending(11);
        ASSERT_GE(target, 0);
        rig.session.flags.Playing = held;
        rig.session.flags.PlayHeld = held;
        rig.clock.now = 5000; // far past both notes' miss lines
        PressLane(rig.session, 12);
        // The left-over target is judged where the last step found the play: 12 units early.
        EXPECT_EQ(rig.Player(1).Bad, 1);
        EXPECT_EQ(rig.Player(1).Poor, 0);
        EXPECT_EQ(rig.Pending(11), target) << "the other lane's target is not missed";
        EXPECT_EQ(rig.chart.Objects[target].Judged, kFalse);
    }
}

} // namespace
} // namespace zeltra
