// The calibration on a real X server: `zeltra --calibrate` runs the clicks, key presses reach it
// through the X server 12 ms after each click, and the caption gives the proposed judge offset.

#include "tests/e2e/x_session.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace zeltra {
namespace {

using namespace std::chrono_literals;
using e2e::Output;
using e2e::Player;

constexpr const char* kByEar = "Calibrate by ear";
constexpr const char* kProposed = "Calibrate: judge offset ";

TEST(Calibration, PressesTwelveMsAfterEachClickProposeAJudgeOffsetOfTwelve) {
    if (!std::getenv("DISPLAY"))
        GTEST_SKIP() << "no X server";
    const e2e::ProgramCopy copy("calibrate");
    Player player(copy.Program().string(), "--calibrate", "en");
    const std::string window = player.Window();
    ASSERT_FALSE(window.empty()) << player.Report();
    Output("xdotool windowfocus --sync " + window);
    ASSERT_TRUE(
        player.WaitForCaption([](const std::string& c) { return c.rfind(kByEar, 0) == 0; }, 20s))
        << player.Caption() << player.Report();
    // One xdotool, already running, presses when told (see the keyboard test).
    const std::unique_ptr<FILE, int (*)(FILE*)> presser(popen("xdotool - >/dev/null 2>&1", "w"),
                                                        pclose);
    ASSERT_TRUE(presser) << player.Report();
    const auto send = [&](const char* line) {
        std::fputs(line, presser.get());
        std::fflush(presser.get());
    };
    // A key that plays and commands nothing, so that the first press the run sees comes the way
    // every later one does.
    for (int k = 0; k < 5; ++k) {
        send("key q\n");
        std::this_thread::sleep_for(50ms);
    }
    // The run's clicks are timed from its start press; the presses go the same way, so their
    // way through xdotool and the X server takes the same time.
    const auto start = std::chrono::steady_clock::now();
    send("key z\n");
    for (int cue = 0; cue < 32; ++cue) {
        std::this_thread::sleep_until(start + std::chrono::milliseconds(2000 + 500 * cue + 12));
        send("key z\n");
    }
    std::string caption;
    ASSERT_TRUE(player.WaitForCaption(
        [&](const std::string& c) {
            caption = c;
            return c.rfind(kProposed, 0) == 0;
        },
        30s))
        << caption << player.Report();
    const int proposed = std::atoi(caption.c_str() + std::string(kProposed).size());
    EXPECT_NEAR(proposed, 12, 2) << caption << player.Report();
}

} // namespace
} // namespace zeltra
