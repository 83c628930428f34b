// Playing by keyboard on a real X server: zeltra plays a small chart in playable mode, key
// presses reach it through the X server at known times, and the score log the play appends
// says what they were worth.

#include "tests/e2e/x_session.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>

namespace zeltra {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using e2e::Output;
using e2e::Player;

// 20 BPM: 0.016 units a millisecond, so an fGreat (under 3 units) is within about 180 ms, which
// leaves room for a loaded machine. Four notes on lane 11 (key Z) in the second half of measure 0:
// at 6.0, 7.5, 9.0 and 10.5 s; the play goes on to 18 s, so that the last notes are passed and
// missed before it ends.
constexpr const char* kChart =
    "#TITLE Keys\r\n#BPM 20\r\n#00011:0000000001010101\r\n#00101:0001\r\n";
constexpr int kNoteMs[] = {6000, 7500, 9000, 10500};

TEST(Keyboard, PressesOnTimeAreFGreatAndMissedNotesPoor) {
    if (!std::getenv("DISPLAY"))
        GTEST_SKIP() << "no X server";
    // A folder of its own: the program keeps its score log beside itself.
    const e2e::ProgramCopy copy("keys");
    const fs::path& folder = copy.Folder();
    const fs::path program = copy.Program();
    const fs::path chart = folder / "keys.bms";
    std::ofstream(chart, std::ios::binary) << kChart;

    Player player(program.string(), chart.string(), "en");
    const std::string window = player.Window();
    ASSERT_FALSE(window.empty()) << player.Report();
    Output("xdotool windowfocus --sync " + window);
    // Playable mode before the first note comes near.
    Output("xdotool key F7");
    ASSERT_TRUE(player.WaitForCaption(
        [](const std::string& c) { return c.rfind("[] Keys / ", 0) == 0; }, 20s))
        << player.Caption() << player.Report();
    const auto start = std::chrono::steady_clock::now();
    // One xdotool, already running, presses when told: a process started at the moment of a
    // press is late by as much as the machine's load makes it.
    const std::unique_ptr<FILE, int (*)(FILE*)> presser(popen("xdotool - >/dev/null 2>&1", "w"),
                                                        pclose);
    ASSERT_TRUE(presser) << player.Report();
    // The first two notes on time, the last two missed.
    for (int k = 0; k < 2; ++k) {
        std::this_thread::sleep_until(start + std::chrono::milliseconds(kNoteMs[k]));
        std::fputs("key z\n", presser.get());
        std::fflush(presser.get());
    }
    // The play's end appends one whole entry, which ends in a line of dashes.
    const fs::path scoreLog = folder / "zxqscore.txt";
    std::string text;
    const bool written = e2e::WaitUntil(
        [&] {
            std::ifstream in(scoreLog, std::ios::binary);
            text.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
            return text.find("----------------\r\n") != std::string::npos || player.Exited();
        },
        30s);
    ASSERT_TRUE(written && !text.empty())
        << "no scored play was written: " << text << player.Report();
    EXPECT_NE(text.find("1P - fGreat 2 Great 0 Good 0 Bad 0 Poor 2\r\n"), std::string::npos)
        << text << player.Report();
    EXPECT_NE(text.find("*INF \tKeys\t\t0\t0\t20\t4\t0\r\n"), std::string::npos)
        << text << player.Report();
}

} // namespace
} // namespace zeltra
