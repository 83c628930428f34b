/*
 * Feeds raw pad events to a capture object and checks which of them count as an input the user
 * meant to bind, then checks how such an input is stored for a target. Plugged tells the capture
 * which pads are there and where their axes rest, and Take turns a batch of events into captured
 * inputs. BindCapturedInput then writes one of those into the bindings, choosing how an axis is
 * stored by its target.
 */
#include "input/pad_capture.h"

#include <gtest/gtest.h>

#include <ostream>
#include <vector>

namespace zeltra {

// GoogleTest finds this by argument-dependent lookup, so it has to stand in the namespace of
// CapturedInput and not in the unnamed one below.
void PrintTo(const CapturedInput& c, std::ostream* out) {
    *out << c.guid << " " << PadInputName(c.pad, c.input);
}

namespace {

const std::string kGuidA = "030000005e0400008e02000014010000";
const std::string kGuidB = "03000000d0160000600a000000000000";

RawPadEvent Button(int index, bool down) {
    return {1, kGuidA, PadInputKind::Button, index, down ? 1 : 0};
}
RawPadEvent Hat(int value) {
    return {1, kGuidA, PadInputKind::Hat, 0, value};
}
// Pad 1 carries the first GUID and any other number the second, as in Captured, so events and
// expectations agree.
RawPadEvent Axis(int pad, int index, int32_t value) {
    return {pad, pad == 1 ? kGuidA : kGuidB, PadInputKind::Axis, index, value};
}
CapturedInput Captured(int pad, PadInputKind kind, int index, int direction) {
    return {pad, pad == 1 ? kGuidA : kGuidB, {kind, index, direction}};
}

TEST(PadCaptureTest, PressesAndTurnsBecomeTheInputsThatBind) {
    PadCapture capture;
    // Axis 1 stands at its end (a trigger) when watching begins.
    capture.Plugged({{1, kGuidA, "Pad", {0, -32768}}});
    struct Batch {
        std::vector<RawPadEvent> events;
        std::vector<CapturedInput> bound;
    };
    // The batches run in order through one capture, so rest positions and hat state carry over.
    // Releases give nothing, and neither does the diagonal hat position. Axis 0 at 4000 is too
    // near its rest at 0 to count, while the last batch's move from 30000 to 20000 is enough and
    // gives direction -1.
    const Batch batches[] = {
        {{Button(3, true), Button(3, false), Button(4, true)},
         {Captured(1, PadInputKind::Button, 3, 0), Captured(1, PadInputKind::Button, 4, 0)}},
        {{Hat(kHatUp), Hat(0), Hat(kHatUp | kHatRight), Hat(kHatLeft)},
         {Captured(1, PadInputKind::Hat, 0, kHatUp), Captured(1, PadInputKind::Hat, 0, kHatLeft)}},
        {{Axis(1, 1, -32768), Axis(1, 0, 4000)}, {}},
        // Both in one batch: the farther one.
        {{Axis(1, 0, 12000), Axis(1, 1, 0)}, {Captured(1, PadInputKind::Axis, 1, 1)}},
        // A pad that came in unseen rests where it first reads.
        {{Axis(2, 0, 30000)}, {}},
        {{Axis(2, 0, 20000)}, {Captured(2, PadInputKind::Axis, 0, -1)}},
    };
    for (const Batch& b : batches)
        EXPECT_EQ(capture.Take(b.events), b.bound);
    // What the view shows: the axes as they read last.
    ASSERT_EQ(capture.Pads().size(), 1u);
    // Axis 0 last read 12000 and axis 1 last read 0. Pad 2 is not listed, since it came only
    // through events and never through Plugged.
    EXPECT_EQ(capture.Pads()[0].axes, (std::vector<int32_t>{12000, 0}));
}

TEST(PadCaptureTest, APadPluggedUnderAFreedNumberRestsAnew) {
    PadCapture capture;
    capture.Plugged({{1, kGuidA, "A", {0}}});
    capture.Plugged({});
    capture.Plugged({{1, kGuidB, "B", {30000}}});
    // 31000 is only 1000 away from the new pad's rest at 30000. Measured from the old pad's rest
    // at 0 it would be a long move and would be captured.
    EXPECT_TRUE(capture.Take({{1, kGuidB, PadInputKind::Axis, 0, 31000}}).empty());
    EXPECT_EQ(capture.Pads()[0].name, "B");
}

TEST(BindCapturedInputTest, AnAxisIsATurntableOnAScratchLaneAndAStickElsewhere) {
    const PadInput turntable{PadInputKind::Axis, 0, 0};
    const PadInput plus{PadInputKind::Axis, 0, 1};
    const PadInput minus{PadInputKind::Axis, 0, -1};
    struct BindCase {
        const char* name;
        std::vector<std::pair<CapturedInput, PadTarget>> binds;
        std::vector<PadBinding> expected;
    };
    const PadTarget play{0, PadCommand::Play};
    // Lanes 16 and 26 take the whole axis, so the captured direction is dropped to 0; other lanes
    // and commands keep it. The whole axis and its single ways exclude each other: after + on 11
    // and - on 12, binding + to 16 leaves one binding with direction 0.
    const BindCase cases[] = {
        {"scratch lane",
         {{Captured(1, PadInputKind::Axis, 0, -1), {26}}},
         {{kGuidA, turntable, {26}}}},
        {"key lane", {{Captured(1, PadInputKind::Axis, 0, -1), {12}}}, {{kGuidA, minus, {12}}}},
        {"command", {{Captured(1, PadInputKind::Axis, 0, 1), play}}, {{kGuidA, plus, play}}},
        {"a stick's two ways on two lanes",
         {{Captured(1, PadInputKind::Axis, 0, 1), {11}},
          {Captured(1, PadInputKind::Axis, 0, -1), {12}}},
         {{kGuidA, plus, {11}}, {kGuidA, minus, {12}}}},
        {"a turntable takes the place of the stick's ways",
         {{Captured(1, PadInputKind::Axis, 0, 1), {11}},
          {Captured(1, PadInputKind::Axis, 0, -1), {12}},
          {Captured(1, PadInputKind::Axis, 0, 1), {16}}},
         {{kGuidA, turntable, {16}}}},
        {"and a way the turntable's",
         {{Captured(1, PadInputKind::Axis, 0, 1), {16}},
          {Captured(1, PadInputKind::Axis, 0, 1), {13}}},
         {{kGuidA, plus, {13}}}},
        {"a turntable on two buttons",
         {{Captured(1, PadInputKind::Button, 8, 0), {16}},
          {Captured(1, PadInputKind::Button, 9, 0), {16}}},
         {{kGuidA, {PadInputKind::Button, 8, 0}, {16}},
          {kGuidA, {PadInputKind::Button, 9, 0}, {16}}}},
        {"an input bound again moves",
         {{Captured(1, PadInputKind::Button, 2, 0), {11}},
          {Captured(2, PadInputKind::Button, 2, 0), {11}},
          {Captured(1, PadInputKind::Button, 2, 0), play}},
         {{kGuidA, {PadInputKind::Button, 2, 0}, play},
          {kGuidB, {PadInputKind::Button, 2, 0}, {11}}}},
    };
    for (const BindCase& c : cases) {
        PadBindings bindings;
        for (const auto& [captured, target] : c.binds)
            BindCapturedInput(bindings, captured, target);
        // The comparison includes order, so the expected lists must follow the order in which All
        // returns the bindings.
        EXPECT_EQ(bindings.All(), c.expected) << c.name;
    }
}

} // namespace
} // namespace zeltra
