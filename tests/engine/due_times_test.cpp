// The due time each sound start carries: the exact time of its object on the tempo map however
// late the frame that fires it comes, and the time a key went down.

#include "engine/play_clock.h"
#include "engine/play_keys.h"
#include "engine/play_loop.h"
#include "engine/record_buffer.h"

#include "tests/support/engine_fixture.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace zeltra {
namespace {

using test::EngineRig;

std::vector<double> DueTimesOf(const EngineRig& rig, int32_t channel) {
    std::vector<double> due;
    for (const RecordingSound::Start& start : rig.sound.starts)
        if (start.channel == channel)
            due.push_back(start.due);
    return due;
}

TEST(DueTimes, WhatAStopHoldsIsDueWhenTheStopBegan) {
    // 120 BPM; at measure 1 (2000 ms) a stop of a whole measure (2000 ms) holds a note and a
    // background sound; measure 1's second half then comes at 5000 ms.
    for (const int32_t step : {1, 16, 37}) {
        SCOPED_TRACE(step);
        EngineRig rig(step);
        rig.Load("#BPM 120\r\n#STOP01 192\r\n#00109:01\r\n#00111:01\r\n#00101:02\r\n"
                 "#00112:0003\r\n");
        rig.PlayDemo();
        EXPECT_EQ(DueTimesOf(rig, 11), (std::vector<double>{2000, 2000}));
        EXPECT_EQ(DueTimesOf(rig, 1), (std::vector<double>{2000}));
        EXPECT_EQ(DueTimesOf(rig, 12), (std::vector<double>{5000, 5000}));
    }
}

TEST(DueTimes, AReplayedPressIsDueAtItsPositionsTime) {
    EngineRig rig(16);
    rig.Load("#BPM 120\r\n#00111:01\r\n#00211:01\r\n");
    rig.options.PlayRec = true;
    ResetRecordBuffer(rig.session.record);
    // 0.096 units per ms: 192 is 2000 ms, 200 is 2083.3 ms.
    for (const int32_t position : {192, 200}) {
        ChartObject& press = rig.session.record.RecordBuffer[rig.session.record.RecordCount++];
        press.Position = position;
        press.Channel = 13;
        press.Value = 5;
    }
    rig.PlayDemo();
    const std::vector<double> due = DueTimesOf(rig, 13);
    ASSERT_EQ(due.size(), 2u);
    EXPECT_DOUBLE_EQ(due[0], 2000.0);
    EXPECT_NEAR(due[1], 200 / 0.096, 1e-9);
}

TEST(DueTimes, AKeyIsDueWhenItWentDownButNeverLaterThanNow) {
    const struct {
        const char* what;
        int32_t now;
        std::optional<double> pressed;
        double due;
    } cases[] = {
        {"unknown: now", 5000, std::nullopt, 5000},
        {"while the frame slept", 5000, 4990.25, 4990.25},
        {"within the current millisecond", 5000, 5000.375, 5000.375},
        {"stamped ahead of the clock", 5000, 5003.5, 5000},
        {"long ago", 5000, 1000, 4000},
        // The tick counter wrapped; the press came 295.5 ms before it.
        {"across the wrap", -2147483000, 2147484000.5, -2147483000 - 295.5},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EngineRig rig;
        rig.Load("#BPM 120\r\n#00111:01\r\n");
        rig.session.lanes.LaneKeySound[LaneIndex(11)] = 1;
        rig.clock.now = c.now;
        PressLane(rig.session, 11, c.pressed);
        ASSERT_EQ(rig.sound.starts.size(), 1u);
        EXPECT_DOUBLE_EQ(rig.sound.starts[0].due, c.due);
    }
}

TEST(DueTimes, APressStartsItsKeySoundAsAKeyStart) {
    for (const bool atOnce : {false, true}) {
        SCOPED_TRACE(atOnce ? "at once" : "on its sample");
        EngineRig rig;
        rig.Load("#BPM 120\r\n#00111:01\r\n");
        rig.options.KeySoundsAtOnce = atOnce;
        rig.session.lanes.LaneKeySound[LaneIndex(11)] = 1;
        rig.clock.now = 5000;
        PressLane(rig.session, 11, 4990.5);
        ASSERT_EQ(rig.sound.starts.size(), 1u);
        const RecordingSound::Start& key = rig.sound.starts[0];
        EXPECT_TRUE(key.key);
        EXPECT_EQ(key.atOnce, atOnce);
        EXPECT_EQ(key.channel, 11);
        EXPECT_DOUBLE_EQ(key.due, 4990.5);
    }
}

TEST(DueTimes, WhatAFrameStartsIsNoKeyStart) {
    // Background sounds and the demo's own notes fire in a frame: they keep the frame's room.
    EngineRig rig;
    rig.Load("#BPM 120\r\n#00101:01\r\n#00111:0101\r\n");
    rig.options.KeySoundsAtOnce = true;
    rig.PlayDemo();
    ASSERT_FALSE(rig.sound.starts.empty());
    for (const RecordingSound::Start& start : rig.sound.starts)
        EXPECT_FALSE(start.key) << start.channel;
}

} // namespace
} // namespace zeltra
