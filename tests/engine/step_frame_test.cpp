#include "engine/step_frame.h"

#include "tests/support/engine_fixture.h"

#include <gtest/gtest.h>

#include <string>

namespace zeltra {
namespace {

using test::EngineRig;

// At 156.25 BPM the clock runs exactly 0.125 units per millisecond: position p is reached at
// tick 8 p after a seek to 0 at tick 0.
constexpr int32_t TickOf(int32_t position) {
    return position * 8;
}

TEST(StepFrame, BackgroundSoundsStartUpToFortySevenUnitsLate) {
    const struct {
        int32_t lateness;
        int starts;
    } cases[] = {{0, 1}, {1, 1}, {47, 1}, {48, 0}, {120, 0}};
    for (const auto& k : cases) {
        SCOPED_TRACE("lateness " + std::to_string(k.lateness));
        EngineRig rig;
        rig.Load("#BPM 156.25\r\n#WAV01 a.wav\r\n#00101:01\r\n", {"a.wav"});
        rig.SeekAt(0, 0);
        rig.StepAt(TickOf(192 + k.lateness));
        ASSERT_EQ(rig.session.clock.CurrentPosition, 192.0 + k.lateness);
        EXPECT_EQ(rig.StartsOf(1), k.starts);
        // The object is passed either way.
        EXPECT_EQ(rig.session.clock.NextObject, rig.chart.ObjectCount());
    }
}

// Lane 11 plays 01 at 192, 02 at 384, 03 at 576; lane 21 plays 04 at 192 and 05 at 768. The
// key sound of a lane switches halfway between two of its notes: 11 at 96, 288, 480; 21 at 96
// and 480.
constexpr std::string_view kKeySoundChart = "#BPM 120\r\n"
                                            "#WAV01 1.wav\r\n#WAV02 2.wav\r\n#WAV03 3.wav\r\n"
                                            "#WAV04 4.wav\r\n#WAV05 5.wav\r\n"
                                            "#00111:01\r\n#00211:02\r\n#00311:03\r\n"
                                            "#00121:04\r\n#00421:05\r\n";

TEST(StepFrame, AfterASeekEveryLaneGetsTheKeySoundInForceThere) {
    const struct {
        int32_t target;
        int32_t lane11, lane21;
    } cases[] = {
        // Before every change the lanes keep what they had: a seek leaves them alone.
        {50, 3, 5},
        {400, 2, 4},
        {500, 3, 5},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE("seek to " + std::to_string(k.target));
        EngineRig rig;
        rig.Load(kKeySoundChart, {"1.wav", "2.wav", "3.wav", "4.wav", "5.wav"});
        rig.SeekAt(0, 0);
        rig.StepAt(10000); // position 960: every change applied
        ASSERT_EQ(rig.session.lanes.LaneKeySound[LaneIndex(11)], 3);
        ASSERT_EQ(rig.session.lanes.LaneKeySound[LaneIndex(21)], 5);

        rig.SeekAt(20000, k.target);
        rig.StepAt(20000);
        EXPECT_EQ(rig.session.lanes.LaneKeySound[LaneIndex(11)], k.lane11);
        EXPECT_EQ(rig.session.lanes.LaneKeySound[LaneIndex(21)], k.lane21);
        EXPECT_EQ(rig.session.lanes.LaneKeySound[LaneIndex(12)], 0);
    }
}

TEST(StepFrame, AFrameWithNothingDueStillReadsTheClockAppliesChangesAndDraws) {
    EngineRig rig;
    rig.Load(kKeySoundChart, {"1.wav", "2.wav", "3.wav", "4.wav", "5.wav"});
    rig.SeekAt(0, 0);
    rig.StepAt(0); // the separator of measure 0
    const int32_t next = rig.session.clock.NextObject;
    const int frames = rig.display.frames;

    rig.StepAt(1050); // position 100.8: past the changes at 96, before the notes at 192
    EXPECT_EQ(rig.session.clock.ElapsedMs, 1050);
    EXPECT_EQ(rig.session.clock.NextObject, next);
    EXPECT_EQ(rig.session.clock.NextKeySoundChange, 2);
    EXPECT_EQ(rig.session.lanes.LaneKeySound[LaneIndex(11)], 1);
    EXPECT_EQ(rig.session.lanes.LaneKeySound[LaneIndex(21)], 4);
    EXPECT_EQ(rig.display.frames, frames + 1);
}

// Everything at position 192: a background sound (slot 1), notes on lanes 11 and 21 (slots 2
// and 3) and on the never-judged channels 17 and 27 (slots 4 and 5).
constexpr std::string_view kNoteChart = "#BPM 156.25\r\n"
                                        "#WAV01 bg.wav\r\n#WAV02 k1.wav\r\n#WAV03 k2.wav\r\n"
                                        "#WAV04 s17.wav\r\n#WAV05 s27.wav\r\n"
                                        "#00101:01\r\n#00111:02\r\n#00121:03\r\n"
                                        "#00117:04\r\n#00127:05\r\n";

void LoadNoteChart(EngineRig& rig) {
    rig.Load(kNoteChart, {"bg.wav", "k1.wav", "k2.wav", "s17.wav", "s27.wav"});
}

TEST(StepFrame, SoundOptionsAndDemoModeDecideWhatSoundsAndWhatIsJudged) {
    const struct {
        bool playSound, playKeySound, demo;
        int background, note; // starts of slot 1 and of slot 2 (and of slot 3)
        bool judged;
    } cases[] = {
        {false, false, false, 0, 0, false},
        {true, false, false, 1, 0, false},
        {false, true, false, 0, 1, false},
        // Demo mode sounds and judges the notes itself, even with the sound option off.
        {false, false, true, 0, 1, true},
        // Key sound and demo both start the note: the same buffer is started twice.
        {true, true, true, 1, 2, true},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(std::string("PlaySound ") + (k.playSound ? "on" : "off") + ", PlayKeySound " +
                     (k.playKeySound ? "on" : "off") + ", DEMOMode " + (k.demo ? "on" : "off"));
        EngineRig rig;
        LoadNoteChart(rig);
        rig.options.PlaySound = k.playSound;
        rig.options.PlayKeySound = k.playKeySound;
        rig.options.DEMOMode = k.demo;
        rig.SeekAt(0, 0);
        rig.Pending(11) = rig.IndexOf(11, 192);

        rig.StepAt(TickOf(192));
        EXPECT_EQ(rig.StartsOf(1), k.background);
        EXPECT_EQ(rig.StartsOf(2), k.note);
        EXPECT_EQ(rig.StartsOf(3), k.note);
        EXPECT_EQ(rig.StartsOf(4), 0);
        EXPECT_EQ(rig.StartsOf(5), 0);
        for (const RecordingSound::Start& start : rig.sound.starts)
            EXPECT_EQ(start.tick, TickOf(192));

        const Flag judged = k.judged ? kTrue : kFalse;
        EXPECT_EQ(rig.chart.Objects[rig.IndexOf(11, 192)].Judged, judged);
        EXPECT_EQ(rig.chart.Objects[rig.IndexOf(21, 192)].Judged, judged);
        EXPECT_EQ(rig.chart.Objects[rig.IndexOf(17, 192)].Judged, kFalse);
        EXPECT_EQ(rig.chart.Objects[rig.IndexOf(27, 192)].Judged, kFalse);
        EXPECT_EQ(rig.Player(1).FGreat, k.judged ? 1 : 0);
        EXPECT_EQ(rig.Player(2).FGreat, k.judged ? 1 : 0);
        // Demo mode takes the lane's note away from the keys.
        EXPECT_EQ(rig.Pending(11), k.demo ? -1 : rig.IndexOf(11, 192));
        EXPECT_EQ(rig.Pending(17), -1);
    }
}

TEST(StepFrame, DemoModePressesEachNoteAtItsOwnMomentHoweverLateTheFrame) {
    // A frame that comes late starts a sound only within a beat, but the demo's press was on
    // time all the same.
    const struct {
        int32_t lateness;
        int starts;
        int32_t kind;
        float jpts;
    } cases[] = {
        {0, 1, kFGreat, 18}, {10, 1, kFGreat, 18}, {47, 1, kFGreat, 18}, {48, 0, kFGreat, 18}};
    for (const auto& k : cases) {
        SCOPED_TRACE("lateness " + std::to_string(k.lateness));
        EngineRig rig;
        LoadNoteChart(rig);
        rig.options.PlaySound = false;
        rig.options.PlayKeySound = false;
        rig.options.DEMOMode = true;
        rig.SeekAt(0, 0);
        rig.StepAt(TickOf(192 + k.lateness));
        EXPECT_EQ(rig.StartsOf(2), k.starts);
        EXPECT_EQ(rig.Player(1).JudgeShown, k.kind);
        EXPECT_FLOAT_EQ(rig.Player(1).JPts, k.jpts);
    }
}

TEST(StepFrame, DoesNothingWhileThePlayfieldHoldsTheChart) {
    EngineRig rig;
    LoadNoteChart(rig);
    rig.SeekAt(0, 0);
    rig.StepAt(100);
    const PlayClock before = rig.session.clock;
    const int frames = rig.display.frames;

    rig.session.flags.PlayHeld = true;
    rig.StepAt(TickOf(300));
    EXPECT_EQ(rig.session.clock.ElapsedMs, before.ElapsedMs);
    EXPECT_EQ(rig.session.clock.CurrentPosition, before.CurrentPosition);
    EXPECT_EQ(rig.session.clock.NextObject, before.NextObject);
    EXPECT_EQ(rig.session.clock.FrameCount, before.FrameCount);
    EXPECT_EQ(rig.display.frames, frames);
    EXPECT_TRUE(rig.sound.starts.empty());

    rig.session.flags.PlayHeld = false;
    rig.StepAt(TickOf(300));
    EXPECT_EQ(rig.session.clock.NextObject, rig.chart.ObjectCount());
    EXPECT_EQ(rig.display.frames, frames + 1);
}

TEST(StepFrame, PlaysButDoesNotDrawWhileMinimized) {
    EngineRig rig;
    LoadNoteChart(rig);
    rig.SeekAt(0, 0);
    rig.session.flags.Minimized = true;
    rig.StepAt(TickOf(200));
    EXPECT_EQ(rig.display.frames, 0);
    EXPECT_EQ(rig.session.clock.NextObject, rig.chart.ObjectCount());
    EXPECT_EQ(rig.StartsOf(1), 1);
}

TEST(StepFrame, SetsTheBgaPicturesAndTheCurrentMeasure) {
    EngineRig rig;
    // Poor picture 0C at 96, base 0A and layer 0B at 384 (measure 2).
    rig.Load("#BPM 156.25\r\n#00006:000C\r\n#00204:0A\r\n#00207:0B\r\n");
    rig.SeekAt(0, 0);
    const PlayClock& c = rig.session.clock;

    rig.StepAt(TickOf(200));
    EXPECT_EQ(c.BgaPoor, 12);
    EXPECT_EQ(c.BgaBase, -1);
    EXPECT_EQ(c.BgaLayer, -1);
    EXPECT_FALSE(rig.session.flags.BgaChanged); // the poor picture alone does not recompose
    EXPECT_EQ(rig.session.CurrentMeasure, 1.0);

    rig.StepAt(TickOf(384));
    EXPECT_EQ(c.BgaBase, 10);
    EXPECT_EQ(c.BgaLayer, 11);
    EXPECT_TRUE(rig.session.flags.BgaChanged);
    EXPECT_EQ(rig.session.CurrentMeasure, 2.0);
}

} // namespace
} // namespace zeltra
