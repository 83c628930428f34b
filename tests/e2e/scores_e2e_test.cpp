// Scores that last, on a real X server: two keyboard plays of one chart, a worse one and then a
// better one, leave one row in the score database with the better figures and a play count of
// 2, read with the sqlite3 tool as another program would.

#include "tests/e2e/x_session.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <thread>

namespace zeltra {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using e2e::Output;
using e2e::Player;

// 20 BPM, as the keyboard's test: an fGreat is within about 180 ms. Two notes on lane 11 (key Z)
// at 6.0 and 7.5 s, and an object at 10.5 s, so that a missed note is judged before the end.
constexpr const char* kChart = "#TITLE Twice\r\n#BPM 20\r\n#00011:0000000001010000\r\n"
                               "#00001:00000001\r\n";
constexpr int kNoteMs[] = {6000, 7500};

std::string Slurp(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

bool Played(const std::string& caption) {
    return caption.find(" - 1P fGreat ") != std::string::npos;
}

TEST(Scores, ABetterSecondPlayLeavesOneRowWithItsFiguresAndTwoPlays) {
    if (!std::getenv("DISPLAY"))
        GTEST_SKIP() << "no X server";
    if (std::system("command -v sqlite3 >/dev/null 2>&1") != 0)
        GTEST_SKIP() << "no sqlite3 tool";
    const e2e::ProgramCopy copy("scores");
    const fs::path& folder = copy.Folder();
    const fs::path chart = folder / "twice.bms";
    std::ofstream(chart, std::ios::binary) << kChart;

    Player player(copy.Program().string(), chart.string(), "en");
    const std::string window = player.Window();
    ASSERT_FALSE(window.empty()) << player.Report();
    Output("xdotool windowfocus --sync " + window);
    Output("xdotool key F7"); // playable mode before the first note comes near
    ASSERT_TRUE(player.WaitForCaption(
        [](const std::string& c) { return c.rfind("[] Twice / ", 0) == 0 && !Played(c); }, 20s))
        << player.Caption() << player.Report();
    const std::unique_ptr<FILE, int (*)(FILE*)> presser(popen("xdotool - >/dev/null 2>&1", "w"),
                                                        pclose);
    ASSERT_TRUE(presser) << player.Report();
    const auto pressAt = [&](std::chrono::steady_clock::time_point start, int ms) {
        std::this_thread::sleep_until(start + std::chrono::milliseconds(ms));
        std::fputs("key z\n", presser.get());
        std::fflush(presser.get());
    };

    // The first play: the first note on time, the second missed.
    pressAt(std::chrono::steady_clock::now(), kNoteMs[0]);
    ASSERT_TRUE(player.WaitForCaption(Played, 30s)) << player.Caption() << player.Report();
    EXPECT_NE(player.Caption().find("1P fGreat 1 Great 0 Good 0 Bad 0 Poor 1"), std::string::npos)
        << player.Caption();

    // The second: play again (F2) and press both.
    Output("xdotool key F2");
    ASSERT_TRUE(player.WaitForCaption([](const std::string& c) { return !Played(c); }, 20s))
        << player.Caption() << player.Report();
    const auto second = std::chrono::steady_clock::now();
    for (const int ms : kNoteMs)
        pressAt(second, ms);
    ASSERT_TRUE(player.WaitForCaption(Played, 30s)) << player.Caption() << player.Report();
    EXPECT_NE(player.Caption().find("1P fGreat 2 Great 0 Good 0 Bad 0 Poor 0"), std::string::npos)
        << player.Caption();

    // The score log has both plays; the database one row with the better play's figures.
    const std::string log = Slurp(folder / "zxqscore.txt");
    EXPECT_NE(log.find("1P - fGreat 1 Great 0 Good 0 Bad 0 Poor 1\r\n"), std::string::npos) << log;
    EXPECT_NE(log.find("1P - fGreat 2 Great 0 Good 0 Bad 0 Poor 0\r\n"), std::string::npos) << log;
    const fs::path database = folder / "scores.db";
    ASSERT_TRUE(fs::exists(database)) << player.Report();
    const std::string rows =
        Output("sqlite3 -readonly '" + database.string() +
               "' 'SELECT lamp, ex_score, fgreat, poor, fewest_misses, play_count FROM best'");
    // Lamp 5: every note fGreat.
    EXPECT_EQ(rows, "5|4|2|0|0|2") << player.Report();
}

} // namespace
} // namespace zeltra
