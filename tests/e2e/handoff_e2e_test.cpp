// One player per user: a second start hands its command line to the running one, which plays
// the chart to its end and, told so by -Q, closes, writing its files on the way out.

#include "tests/e2e/x_session.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

namespace zeltra {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using e2e::Output;
using e2e::Player;

std::string Read(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

TEST(Handoff, ASecondStartHandsItsChartToTheRunningPlayerWhichPlaysItAndQuits) {
    if (!std::getenv("DISPLAY"))
        GTEST_SKIP() << "no X server";
    const e2e::ProgramCopy copy("handoff");
    const fs::path& folder = copy.Folder();
    const fs::path program = copy.Program();
    // 240 BPM: one note at 1 s that nobody plays, and the play ends at 2 s.
    const fs::path chart = folder / "short song.bms";
    std::ofstream(chart, std::ios::binary)
        << "#TITLE Short\r\n#BPM 240\r\n#00111:01\r\n#00201:01\r\n";
    // Playable mode from the start: the play is scored.
    std::ofstream(folder / "zeltrix.ini", std::ios::binary) << "[Setting]\r\nUserPlay=True\r\n";

    Player first(program.string(), "", "en");
    ASSERT_FALSE(first.Window().empty()) << first.Report();
    const std::string second = "XDG_RUNTIME_DIR='" + e2e::PrivateRuntimeFolder() +
                               "' SDL_AUDIODRIVER=dummy '" + program.string() + "' -Q '" +
                               chart.string() + "'; echo \"exit $?\"";
    const auto started = std::chrono::steady_clock::now();
    EXPECT_EQ(Output(second), "exit 0") << "the second start ends at once" << first.Report();
    EXPECT_LT(std::chrono::steady_clock::now() - started, 5s) << first.Report();

    ASSERT_TRUE(first.WaitForExit(30s))
        << "the first player did not close after the play" << first.Report();
    const std::string scores = Read(folder / "zxqscore.txt");
    EXPECT_NE(scores.find("*INF \tShort\t\t0\t0\t240\t1\t0\r\n"), std::string::npos)
        << scores << first.Report();
    EXPECT_NE(scores.find("1P - fGreat 0 Great 0 Good 0 Bad 0 Poor 1\r\n"), std::string::npos)
        << scores << first.Report();
    // What the shutdown writes: the key bindings, the settings, the default list.
    EXPECT_EQ(fs::file_size(folder / "zxkeycnf.dat"), 512u) << first.Report();
    EXPECT_NE(Read(folder / "zeltrix.ini").find("[MainForm]"), std::string::npos) << first.Report();
    EXPECT_TRUE(fs::exists(folder / "default.zxl")) << first.Report();
    EXPECT_TRUE(fs::exists(folder / "temp.dat")) << first.Report();
}

} // namespace
} // namespace zeltra
