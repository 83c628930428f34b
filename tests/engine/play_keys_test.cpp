#include "engine/play_keys.h"

#include "engine/play_clock.h"

#include "engine/record_buffer.h"
#include "tests/support/engine_fixture.h"

#include <gtest/gtest.h>

#include <cmath>

#include <string>
#include <tuple>
#include <vector>

namespace zeltra {
namespace {

using test::EngineRig;

// Notes on lanes 11 and 12 at 192; slots 1 to 3 hold sounds.
constexpr std::string_view kKeysChart =
    "#BPM 120\r\n#WAV01 a.wav\r\n#WAV02 b.wav\r\n#WAV03 c.wav\r\n"
    "#00111:01\r\n#00112:02\r\n";

// The play stands at 192 (2000 ms in), where a press without a time stamp is judged.
struct KeysRig : EngineRig {
    explicit KeysRig(std::string_view chart = kKeysChart) {
        Load(chart, {"a.wav", "b.wav", "c.wav"});
        session.lanes.LaneKeySound[LaneIndex(11)] = 1;
        session.lanes.LaneKeySound[LaneIndex(12)] = 2;
        SeekAt(0, 0);
        clock.now = static_cast<int32_t>(TickOf(192));
        ReadClock(session);
        session.flags.Playing = true;
    }
    // The tick, with its fraction, at which the play reaches `position`.
    double TickOf(double position) const {
        return session.clock.AnchorTick + *chart.Timeline.TimeAt(position);
    }
    // A press stamped with the moment the play reaches `position`, handled a little later.
    void PressAt(int32_t lane, double position) {
        const double tick = TickOf(position);
        clock.now = static_cast<int32_t>(std::ceil(tick)) + 3;
        PressLane(session, lane, tick);
    }
};

TEST(PressLane, AHeldKeyIsOnePress) {
    KeysRig rig;
    const int32_t note = rig.IndexOf(11, 192);
    rig.Pending(11) = note;

    PressLane(rig.session, 11);
    PressLane(rig.session, 11); // auto-repeat, or a second key of the same lane
    EXPECT_EQ(rig.StartsOf(1), 1);
    EXPECT_EQ(rig.Player(1).FGreat, 1);
    EXPECT_EQ(rig.Pending(11), -1);
    EXPECT_EQ(rig.chart.Objects[note].Judged, kTrue);

    // Another lane is free meanwhile.
    PressLane(rig.session, 12);
    EXPECT_EQ(rig.StartsOf(2), 1);

    ReleaseLane(rig.session, 11);
    PressLane(rig.session, 11);
    EXPECT_EQ(rig.StartsOf(1), 2);
    EXPECT_EQ(rig.Player(1).FGreat, 1); // nothing waits on the lane any more
}

TEST(PressLane, WithoutAWaitingNoteOnlySounds) {
    KeysRig rig;
    PressLane(rig.session, 11);
    ASSERT_EQ(rig.sound.starts.size(), 1u);
    EXPECT_EQ(rig.sound.starts[0].slot, 1);
    EXPECT_EQ(rig.sound.starts[0].channel, 11);
    const PlayerScore& p = rig.Player(1);
    EXPECT_EQ(p.FGreat + p.Great + p.Good + p.Bad + p.Poor, 0);
    EXPECT_EQ(p.JudgeShown, -1);
}

TEST(RecordPress, StoresThePressWhenRecording) {
    // At 125 BPM a unit lasts 10 ms: each press's position is exact.
    KeysRig rig("#BPM 125\r\n#WAV01 a.wav\r\n#WAV02 b.wav\r\n#00111:01\r\n#00112:02\r\n");
    rig.options.UserRec = true;
    rig.session.CurrentMeasure = 1;
    rig.session.judge.JudgeColour = 255; // left by an earlier Poor
    rig.PressAt(12, 600.5);              // judges nothing: keeps the earlier colour

    rig.Pending(11) = rig.IndexOf(11, 192);
    rig.PressAt(11, 196.5); // 4 units off after rounding: a Great

    rig.session.lanes.LaneKeySound[LaneIndex(21)] = 3;
    rig.session.CurrentMeasure = 3;
    rig.PressAt(21, 601.5);
    rig.PressAt(21, 601.5); // held: not recorded again

    using Entry = std::tuple<int32_t, int32_t, int32_t, int32_t, int32_t, Flag>;
    std::vector<Entry> entries;
    const RecordState& record = rig.session.record;
    for (int32_t k = 0; k < record.RecordCount; ++k) {
        const ChartObject& e = record.RecordBuffer[static_cast<size_t>(k)];
        entries.emplace_back(e.Measure, e.Position, e.MeasureOffset, e.Channel, e.Value, e.Judged);
    }
    // Positions round halves to even: 600.5 to 600, 196.5 to 196, 601.5 to 602.
    EXPECT_EQ(entries, (std::vector<Entry>{{1, 600, 255, 12, 2, kFalse},
                                           {1, 196, 0x00FF00, 11, 1, kFalse},
                                           {3, 602, 0x00FF00, 21, 3, kFalse}}));
}

TEST(PressLane, AJudgeOffsetMovesTheJudgingNotTheSoundNorTheRecord) {
    // At 125 BPM a unit lasts 10 ms.
    KeysRig rig("#BPM 125\r\n#WAV01 a.wav\r\n#00111:01\r\n");
    rig.options.UserRec = true;
    rig.options.JudgeOffsetMs = 30;
    rig.Pending(11) = rig.IndexOf(11, 192);
    rig.PressAt(11, 195); // 3 units late: judged as on the note
    EXPECT_EQ(rig.Player(1).FGreat, 1);
    ASSERT_EQ(rig.sound.starts.size(), 1u);
    EXPECT_DOUBLE_EQ(rig.sound.starts[0].due, rig.TickOf(195));
    ASSERT_EQ(rig.session.record.RecordCount, 1);
    EXPECT_EQ(rig.session.record.RecordBuffer[0].Position, 195);
}

TEST(RecordPress, NothingIsRecordedWithoutTheRecordOption) {
    KeysRig rig;
    PressLane(rig.session, 11);
    EXPECT_EQ(rig.session.record.RecordCount, 0);
    EXPECT_EQ(rig.session.record.RecordBuffer[0].Channel, 0);
}

void AddPress(RecordState& record, int32_t position, int32_t lane, int32_t sound) {
    ChartObject& e = record.RecordBuffer[static_cast<size_t>(record.RecordCount++)];
    e.Position = position;
    e.Channel = lane;
    e.Value = sound;
}

// A long note on lane 11 from 192 to 288.
constexpr std::string_view kLongNoteChart = "#BPM 120\r\n#WAV01 a.wav\r\n#00151:0101\r\n";

TEST(RecordRelease, AHeldLongNotesReleaseIsAnEntryOldRecordsNeverHold) {
    KeysRig rig(kLongNoteChart);
    rig.options.UserPlay = true;
    rig.options.UserRec = true;
    rig.session.lanes.LaneKeySound[LaneIndex(11)] = 1;
    rig.PressAt(11, 192);
    EXPECT_EQ(rig.session.lanes.HeldLongNote[LaneIndex(11)], 0);
    const double release = rig.TickOf(240);
    rig.clock.now = static_cast<int32_t>(std::ceil(release));
    ReleaseLane(rig.session, 11, release);
    EXPECT_EQ(rig.session.lanes.HeldLongNote[LaneIndex(11)], -1);
    // A tap's release is not recorded: a record of a chart without long notes stays the same.
    rig.PressAt(12, 400);
    ReleaseLane(rig.session, 12);

    const RecordState& record = rig.session.record;
    ASSERT_EQ(record.RecordCount, 3);
    const ChartObject& up = record.RecordBuffer[1];
    EXPECT_EQ(std::make_tuple(up.Position, up.Channel, up.Value, up.Judged),
              std::make_tuple(240.0, 11, -1, kRecordRelease));
    EXPECT_EQ(record.RecordBuffer[0].Judged, kFalse);
    EXPECT_EQ(record.RecordBuffer[2].Judged, kFalse);
}

TEST(ReplayStep, AReplayedPressHoldsItsLongNoteUntilItsReleaseOrItsEnd) {
    const struct {
        const char* name;
        bool release; // a record with releases; one written before has none
        int32_t heldAt250;
    } cases[] = {{"with its release", true, -1}, {"a record written before", false, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        KeysRig rig(kLongNoteChart);
        rig.options.PlayRec = true;
        AddPress(rig.session.record, 193, 11, 1);
        if (c.release) {
            AddPress(rig.session.record, 240, 11, -1);
            rig.session.record.RecordBuffer[1].Judged = kRecordRelease;
        }
        const int32_t& held = rig.session.lanes.HeldLongNote[LaneIndex(11)];
        const std::pair<double, int32_t> steps[] = {{200, 0}, {250, c.heldAt250}, {290, -1}};
        for (const auto& [position, expected] : steps) {
            rig.clock.now = static_cast<int32_t>(std::ceil(rig.TickOf(position)));
            ReadClock(rig.session);
            ReplayStep(rig.session);
            EXPECT_EQ(held, expected) << "at " << position;
        }
        // The press sounds as it always did; the release sounds nothing.
        EXPECT_EQ(rig.StartsOf(1), 1);
    }
}

TEST(ReplayStep, SoundsPressesPassedLessThanABeatAgo) {
    // The chart starts at 120 BPM: a beat lasts 500 ms, at speed 2 250 ms.
    const struct {
        int32_t behindMs;
        float speed;
        int starts;
        int32_t cursor;
    } cases[] = {{0, 1, 0, 0},    {1, 1, 1, 1},   {499, 1, 1, 1}, {501, 1, 0, 1},
                 {3000, 1, 0, 1}, {249, 2, 1, 1}, {251, 2, 0, 1}};
    for (const auto& k : cases) {
        SCOPED_TRACE("behind " + std::to_string(k.behindMs) + " ms at speed " +
                     std::to_string(k.speed));
        KeysRig rig;
        rig.options.PlayRec = true;
        rig.options.RealHiSpeed = k.speed;
        AddPress(rig.session.record, 240, 11, 3);
        // Reached at 2500 ms (1250 ms at speed 2).
        rig.SeekAt(0, 0);
        rig.clock.now = int32_t(2500 / k.speed) + k.behindMs;
        ReadClock(rig.session);
        ReplayStep(rig.session);
        EXPECT_EQ(rig.StartsOf(3), k.starts);
        EXPECT_EQ(rig.session.record.ReplayCursor, k.cursor);
    }
}

TEST(ReplayStep, TheFrameStepReplaysPassedPressesOnceEach) {
    EngineRig rig;
    // 156.25 BPM: 0.125 units per millisecond.
    rig.Load("#BPM 156.25\r\n#WAV01 a.wav\r\n#WAV02 b.wav\r\n#WAV03 c.wav\r\n#00201:00\r\n"
             "#00301:01\r\n",
             {"a.wav", "b.wav", "c.wav"});
    rig.options.PlayRec = true;
    rig.options.PlaySound = false;
    RecordState& record = rig.session.record;
    AddPress(record, 100, 11, 1); // 99 behind when first reached: silent
    AddPress(record, 150, 21, 2); // 49 behind: silent
    AddPress(record, 190, 11, 3); // 9 behind: sounds
    AddPress(record, 190, 21, 2); // pressed in the same pass: sounds too
    AddPress(record, 300, 11, 1);

    rig.SeekAt(0, 0);
    rig.StepAt(199 * 8);
    EXPECT_EQ(rig.StartsOf(1), 0);
    EXPECT_EQ(rig.StartsOf(2), 1);
    EXPECT_EQ(rig.StartsOf(3), 1);
    EXPECT_EQ(record.ReplayCursor, 4);

    // A backward seek does not move the cursor: the passed presses stay passed.
    rig.SeekAt(10000, 0);
    rig.StepAt(10000 + 199 * 8);
    EXPECT_EQ(rig.sound.starts.size(), 2u);
    EXPECT_EQ(record.ReplayCursor, 4);

    rig.StepAt(10000 + 310 * 8);
    EXPECT_EQ(rig.StartsOf(1), 1);
    EXPECT_EQ(record.ReplayCursor, 5);
}

TEST(ReplayStep, DoesNothingWithoutTheReplayOption) {
    KeysRig rig;
    AddPress(rig.session.record, 190, 11, 3);
    ReplayStep(rig.session);
    EXPECT_EQ(rig.session.record.ReplayCursor, 0);
    EXPECT_TRUE(rig.sound.starts.empty());
}

} // namespace
} // namespace zeltra
