/*
 * Drives the router with pad events and checks the lane presses, releases and commands it returns.
 * Attach ties a device instance to a GUID and returns the pad number; later events name the
 * instance, and the bindings are looked up by GUID. Ticks are passed in by the tests, so turntable
 * timeouts need no real waiting: Idle is told the time and returns the releases that have come
 * due.
 */
#include "input/pad_router.h"

#include <gtest/gtest.h>

#include <ostream>

namespace zeltra {

void PrintTo(const PadAction& action, std::ostream* out) {
    *out << static_cast<int>(action.kind) << " lane " << action.lane << " command "
         << static_cast<int>(action.command) << " @" << action.tick;
}

namespace {

const std::string kGuidA = "030000005e0400008e02000014010000";
const std::string kGuidB = "03000000d0160000600a000000000000";

using Kind = PadAction::Kind;

PadAction Press(int16_t lane, double tick) {
    return {Kind::Press, lane, PadCommand::None, tick};
}
PadAction Release(int16_t lane, double tick) {
    return {Kind::Release, lane, PadCommand::None, tick};
}

TEST(PadRouterTest, AFirstPadWithoutBindingsGetsTheDefaults) {
    PadRouter router;
    EXPECT_EQ(router.Attach(4, kGuidA), 1);
    EXPECT_EQ(router.Button(4, 5, true, 10), std::vector{Press(18, 10)});
    EXPECT_EQ(router.Button(4, 5, false, 20), std::vector{Release(18, 20)});
    // The first value only records where the axis stands, so the press comes with the move to 900.
    router.Axis(4, 0, 0, 30);
    EXPECT_EQ(router.Axis(4, 0, 900, 31), std::vector{Press(16, 31)});
    // The release carries the tick at which the timeout ran out, 31 + 100 = 131, and not the later
    // tick at which Idle was called.
    EXPECT_EQ(router.Idle(200), std::vector{Release(16, 131)});
    // A button no binding names does nothing.
    EXPECT_TRUE(router.Button(4, 12, true, 40).empty());
}

TEST(PadRouterTest, BindingsClearedOnPurposeGiveNoDefaults) {
    PadRouter router;
    router.SetDefaultsForNewPads(false);
    router.Attach(4, kGuidA);
    EXPECT_TRUE(router.Bindings().Empty());
    // Button 5 is the one that plays lane 18 under the defaults, so silence here shows that they
    // were not added.
    EXPECT_TRUE(router.Button(4, 5, true, 10).empty());
}

TEST(PadRouterTest, EachPadKeepsItsBindingsByGuidAcrossAReplug) {
    PadBindings bindings;
    bindings.Bind(kGuidA, {PadInputKind::Button, 0, 0}, {11, PadCommand::None});
    bindings.Bind(kGuidB, {PadInputKind::Button, 0, 0}, {21, PadCommand::None});
    PadRouter router(bindings);
    EXPECT_EQ(router.Attach(1, kGuidA), 1);
    EXPECT_EQ(router.Attach(2, kGuidB), 2);
    EXPECT_EQ(router.Button(2, 0, true, 5), std::vector{Press(21, 5)});

    // B held its button when it went away: the lane comes up then.
    EXPECT_EQ(router.Detach(2, 8), std::vector{Release(21, 8)});
    // Detach has already released lane 21, so a late button-up from the old instance must not
    // release it again.
    EXPECT_TRUE(router.Button(2, 0, false, 9).empty());
    EXPECT_FALSE(router.Guid(2));

    // Replugged, in a new instance and after A: still B's lane and B's number.
    EXPECT_EQ(router.Attach(7, kGuidB), 2);
    EXPECT_EQ(router.Button(7, 0, true, 12), std::vector{Press(21, 12)});
    EXPECT_EQ(router.Button(1, 0, true, 13), std::vector{Press(11, 13)});
    // The defaults came with none of them: there were bindings.
    EXPECT_TRUE(router.Button(1, 1, true, 14).empty());
}

TEST(PadRouterTest, ALaneOnTwoInputsIsPressedByTheFirstAndReleasedByTheLast) {
    PadBindings bindings;
    bindings.Bind(kGuidA, {PadInputKind::Button, 8, 0}, {16, PadCommand::None});
    // Bound by direction, the two ends of axis 1 act as two separate buttons and not as a
    // turntable, so no timeout applies.
    bindings.Bind(kGuidA, {PadInputKind::Axis, 1, -1}, {16, PadCommand::None});
    bindings.Bind(kGuidA, {PadInputKind::Axis, 1, 1}, {16, PadCommand::None});
    PadRouter router(bindings);
    router.Attach(3, kGuidA);
    EXPECT_EQ(router.Axis(3, 1, -32768, 1), std::vector{Press(16, 1)});
    EXPECT_TRUE(router.Button(3, 8, true, 2).empty());
    // The axis lets go, but button 8 still holds lane 16; the release comes only when that button
    // goes up at tick 4.
    EXPECT_TRUE(router.Axis(3, 1, 0, 3).empty());
    EXPECT_EQ(router.Button(3, 8, false, 4), std::vector{Release(16, 4)});
    // A digital axis straight from one end to the other: a release and a new press.
    EXPECT_EQ(router.Axis(3, 1, 32767, 5), std::vector{Press(16, 5)});
    // The release must come before the press, or the lane would end up released while the axis is
    // held. The extra parentheses are needed because the macro would otherwise split its arguments
    // at the comma between the braces.
    EXPECT_EQ(router.Axis(3, 1, -32768, 6), (std::vector{Release(16, 6), Press(16, 6)}));
}

TEST(PadRouterTest, HatDirectionsAndCommands) {
    PadBindings bindings;
    bindings.Bind(kGuidA, {PadInputKind::Hat, 0, kHatUp}, {0, PadCommand::HiSpeedUp});
    bindings.Bind(kGuidA, {PadInputKind::Hat, 0, kHatRight}, {0, PadCommand::Next});
    bindings.Bind(kGuidA, {PadInputKind::Button, 9, 0}, {0, PadCommand::Play});
    PadRouter router(bindings);
    router.Attach(0, kGuidA);
    const PadAction up{Kind::Command, 0, PadCommand::HiSpeedUp, 1};
    const PadAction next{Kind::Command, 0, PadCommand::Next, 2};
    EXPECT_EQ(router.Hat(0, 0, kHatUp, 1), std::vector{up});
    // Only directions that are newly set act: Up is still held from tick 1, so moving to the
    // diagonal adds Next and does not repeat HiSpeedUp.
    EXPECT_EQ(router.Hat(0, 0, kHatUp | kHatRight, 2), std::vector{next});
    // Commands act on the way down only.
    EXPECT_TRUE(router.Hat(0, 0, 0, 3).empty());
    EXPECT_EQ(router.Button(0, 9, true, 4),
              std::vector({PadAction{Kind::Command, 0, PadCommand::Play, 4}}));
    EXPECT_TRUE(router.Button(0, 9, false, 5).empty());
}

TEST(PadRouterTest, TheTimeoutIsSetForTurntablesAlreadyTurning) {
    PadRouter router;
    router.Attach(1, kGuidA);
    router.Axis(1, 0, 0, 0);
    router.Axis(1, 0, 10, 10);
    router.SetTurntableTimeout(30);
    // The last motion was at tick 10, so the new timeout gives 10 + 30 = 40, although the press
    // began under the old one.
    EXPECT_EQ(router.NextRelease(), 40);
    EXPECT_EQ(router.Idle(41), std::vector{Release(16, 40)});
    EXPECT_FALSE(router.NextRelease());
}

TEST(PadRouterTest, ReleaseAllLetsEveryHeldLaneUpAndKeepsThePads) {
    PadRouter router;
    router.Attach(1, kGuidA);
    EXPECT_EQ(router.Button(1, 0, true, 1), std::vector{Press(11, 1)});
    router.Axis(1, 0, 0, 2);
    EXPECT_EQ(router.Axis(1, 0, 500, 3), std::vector{Press(16, 3)});
    // The turntable's release is listed before the button's, though lane 11 was pressed first; the
    // comparison depends on that order.
    EXPECT_EQ(router.ReleaseAll(4), (std::vector{Release(16, 4), Release(11, 4)}));
    EXPECT_FALSE(router.NextRelease());
    EXPECT_EQ(router.Guid(1), kGuidA);
    // Its next events start afresh: an up that was let go already is nothing, the turntable's
    // first value only says where it stands.
    EXPECT_TRUE(router.Button(1, 0, false, 5).empty());
    EXPECT_TRUE(router.Axis(1, 0, 900, 6).empty());
    EXPECT_EQ(router.Button(1, 0, true, 7), std::vector{Press(11, 7)});
}

} // namespace
} // namespace zeltra
