/*
 * Drives a running PadReader with a virtual SDL joystick and checks what it hands back. The
 * reader's callback puts lane actions, log lines, raw events and pad states into the fixture under
 * one mutex, and the tests poll that store with WaitFor until the expected item arrives. Each test
 * brings up the joystick subsystem and starts the reader before it attaches the pad, then closes
 * and detaches the pad before it stops the reader. One test covers normal play, the other
 * capturing.
 */
#include "app/pad_reader.h"

#include "tests/support/wait_for.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <mutex>
#include <optional>
#include <ostream>

namespace zeltra {

// GoogleTest finds this by argument-dependent lookup, so it stands outside the unnamed namespace
// below. The guid is not printed.
void PrintTo(const RawPadEvent& e, std::ostream* out) {
    *out << "pad " << e.pad << " kind " << static_cast<int>(e.kind) << " " << e.index << " = "
         << e.value;
}

namespace {

// SDL's virtual joystick stands in for a controller: attached, pressed, turned and removed
// while the reader runs.
class PadReaderTest : public ::testing::Test {
protected:
    // The reader is given the fixture's own clock, so its ticks can be compared with Now() in a
    // test.
    PadReaderTest()
        : reader_(
              {}, [this] { return Now(); },
              [this](PadNews news) {
                  // The test thread polls while batches come in, so a batch is stored under the
                  // lock that the accessors take.
                  std::lock_guard lock(mutex_);
                  for (const PadAction& a : news.actions)
                      actions_.push_back(a);
                  for (const std::string& line : news.logLines)
                      lines_.push_back(line);
                  raw_.insert(raw_.end(), news.raw.begin(), news.raw.end());
                  // Not every batch has to carry pad states: the last ones received are kept, and
                  // pads_ is empty until the first.
                  if (news.pads)
                      pads_ = news.pads;
              }) {}

    double Now() const {
        return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start_)
            .count();
    }
    // Returns a copy, so a test can index it without holding the lock.
    std::vector<PadAction> Actions() {
        std::lock_guard lock(mutex_);
        return actions_;
    }
    bool HasLine(const std::string& line) {
        std::lock_guard lock(mutex_);
        return std::find(lines_.begin(), lines_.end(), line) != lines_.end();
    }

    std::chrono::steady_clock::time_point start_ = std::chrono::steady_clock::now();
    std::mutex mutex_;
    std::vector<PadAction> actions_;
    std::vector<std::string> lines_;
    std::vector<RawPadEvent> raw_;
    std::optional<std::vector<PadState>> pads_;
    // Declared last, so it is built after the clock, mutex and vectors its callbacks use, and
    // destroyed before them.
    PadReader reader_;
};

// The actions arrive in a fixed order, press of lane 18, press of 16, release of 16, which is why
// the checks can use fixed indices.
TEST_F(PadReaderTest, APluggedPadPlaysItsDefaultLanesStampedAsItIsRead) {
    // The joystick layer stays up in this thread too, so the virtual pad can be attached.
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_JOYSTICK), 0) << SDL_GetError();
    reader_.Start();
    SDL_VirtualJoystickDesc desc{};
    desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
    desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
    desc.naxes = 2;
    desc.nbuttons = 8;
    desc.name = "Test Pad";
    const int index = SDL_JoystickAttachVirtualEx(&desc);
    ASSERT_GE(index, 0) << SDL_GetError();
    SDL_Joystick* pad = SDL_JoystickOpen(index);
    ASSERT_NE(pad, nullptr);
    // No input is set until the reader has reported the pad.
    ASSERT_TRUE(test::WaitFor([&] { return HasLine("  pad added: Test Pad (Pad 1)"); }));

    const double before = Now();
    SDL_JoystickSetVirtualButton(pad, 5, SDL_PRESSED);
    ASSERT_TRUE(test::WaitFor([&] { return !Actions().empty(); }));
    const PadAction press = Actions().front();
    EXPECT_EQ(press.kind, PadAction::Kind::Press);
    EXPECT_EQ(press.lane, 18);
    EXPECT_GE(press.tick, before);

    // The turntable: axis 0 turning presses lane 16; standing still lets it up.
    SDL_JoystickSetVirtualAxis(pad, 0, 1000);
    ASSERT_TRUE(test::WaitFor([&] { return Actions().size() >= 2; }));
    // No axis change follows this one, so the third action comes from time passing, not from an
    // input.
    SDL_JoystickSetVirtualAxis(pad, 0, 3000);
    ASSERT_TRUE(test::WaitFor([&] { return Actions().size() >= 3; }));
    const PadAction turn = Actions()[1];
    EXPECT_EQ(turn.kind, PadAction::Kind::Press);
    EXPECT_EQ(turn.lane, 16);
    const PadAction still = Actions()[2];
    EXPECT_EQ(still.kind, PadAction::Kind::Release);
    EXPECT_EQ(still.lane, 16);
    EXPECT_GE(still.tick - turn.tick, kDefaultTurntableTimeoutMs);

    // Removed while button 5 is down: no lane stays held.
    SDL_JoystickClose(pad);
    SDL_JoystickDetachVirtual(index);
    ASSERT_TRUE(test::WaitFor([&] { return HasLine("  pad removed: Test Pad"); }));
    // A press counts 1 and a release -1. Button 5 is never let up by the test, so lane 18 reaches
    // 0 only if the removal itself releases it.
    for (int16_t lane : {16, 18}) {
        int held = 0;
        for (const PadAction& a : Actions())
            if (a.lane == lane)
                held += a.kind == PadAction::Kind::Press ? 1 : -1;
        EXPECT_EQ(held, 0) << "lane " << lane;
    }
    reader_.Stop();
    SDL_QuitSubSystem(SDL_INIT_JOYSTICK);
}

TEST_F(PadReaderTest, WhileCapturingInputsGoOnRawAndPlayNothing) {
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_JOYSTICK), 0) << SDL_GetError();
    reader_.Start();
    SDL_VirtualJoystickDesc desc{};
    desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
    desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
    desc.naxes = 2;
    desc.nbuttons = 8;
    desc.name = "Test Pad";
    const int index = SDL_JoystickAttachVirtualEx(&desc);
    ASSERT_GE(index, 0) << SDL_GetError();
    SDL_Joystick* pad = SDL_JoystickOpen(index);
    ASSERT_NE(pad, nullptr);
    char guid[33] = {};
    SDL_JoystickGetGUIDString(SDL_JoystickGetGUID(pad), guid, sizeof guid);
    ASSERT_TRUE(test::WaitFor([&] { return HasLine("  pad added: Test Pad (Pad 1)"); }));
    SDL_JoystickSetVirtualAxis(pad, 1, -32768);
    SDL_JoystickSetVirtualButton(pad, 5, SDL_PRESSED);
    // Axis 1 at its lowest value adds no action: button 5 accounts for the only one.
    ASSERT_TRUE(test::WaitFor([&] { return Actions().size() == 1; }));

    // Held when capturing begins: it comes up, and the pads are told with their axes.
    reader_.SetCapture(true);
    auto plugged = [&] {
        std::lock_guard lock(mutex_);
        return pads_;
    };
    ASSERT_TRUE(test::WaitFor([&] { return plugged().has_value(); }));
    EXPECT_EQ(*plugged(), std::vector<PadState>({{1, guid, "Test Pad", {0, -32768}}}));
    // Checked without another wait, so the release must come no later than the pad states.
    ASSERT_EQ(Actions().size(), 2u);
    EXPECT_EQ(Actions()[1].kind, PadAction::Kind::Release);
    EXPECT_EQ(Actions()[1].lane, 18);

    SDL_JoystickSetVirtualButton(pad, 5, SDL_RELEASED);
    SDL_JoystickSetVirtualButton(pad, 0, SDL_PRESSED);
    SDL_JoystickSetVirtualAxis(pad, 0, 20000);
    auto raw = [&] {
        std::lock_guard lock(mutex_);
        return raw_;
    };
    // In the joystick layer's order, which is not the order they were set in.
    const std::vector<RawPadEvent> expected = {{1, guid, PadInputKind::Button, 5, 0},
                                               {1, guid, PadInputKind::Button, 0, 1},
                                               {1, guid, PadInputKind::Axis, 0, 20000}};
    // Looks for each expected event anywhere in the list, so neither order nor extra events
    // matter.
    ASSERT_TRUE(test::WaitFor([&] {
        const auto got = raw();
        return std::all_of(expected.begin(), expected.end(), [&](const RawPadEvent& e) {
            return std::find(got.begin(), got.end(), e) != got.end();
        });
    }));
    const size_t captured = raw().size();

    // Off again: inputs play from the next one on.
    reader_.SetCapture(false);
    // Button 0 went down while capturing, so its release plays nothing. The third action is
    // therefore the press of button 1, on lane 12.
    SDL_JoystickSetVirtualButton(pad, 0, SDL_RELEASED);
    SDL_JoystickSetVirtualButton(pad, 1, SDL_PRESSED);
    ASSERT_TRUE(test::WaitFor([&] { return Actions().size() >= 3; }));
    EXPECT_EQ(Actions().size(), 3u);
    EXPECT_EQ(Actions()[2].kind, PadAction::Kind::Press);
    EXPECT_EQ(Actions()[2].lane, 12);
    EXPECT_EQ(raw().size(), captured);

    SDL_JoystickClose(pad);
    SDL_JoystickDetachVirtual(index);
    reader_.Stop();
    SDL_QuitSubSystem(SDL_INIT_JOYSTICK);
}

} // namespace
} // namespace zeltra
