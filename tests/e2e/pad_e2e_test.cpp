// Playing by controller on a real X server: the scripted pad player (the program with SDL's
// virtual joystick and a script that plays it) presses buttons and turns the turntable at known
// times, and the score log the play appends says what they were worth, at any frame sleep.

#include "tests/e2e/x_session.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <iterator>
#include <memory>
#include <sstream>

namespace zeltra {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using e2e::Player;

// 20 BPM: a slot of 1/16 measure is 750 ms and a press within about 150 ms is an fGreat. Lane 11
// at 3.0 s, the turntable (lane 16) at 4.5 and 5.25 s, lane 12 at 6.0 s, lane 13 at 7.5 s and
// lane 16 at 8.25 s left alone, lane 18 at 9.0 s.
std::string Measure(std::initializer_list<int> notes) {
    std::string objects(32, '0');
    for (int slot : notes)
        objects[static_cast<size_t>(2 * slot + 1)] = '1';
    return objects;
}

std::string Chart() {
    return "#TITLE Pads\r\n#BPM 20\r\n#00011:" + Measure({4}) + "\r\n#00012:" + Measure({8}) +
           "\r\n#00013:" + Measure({10}) + "\r\n#00016:" + Measure({6, 7, 11}) +
           "\r\n#00018:" + Measure({12}) + "\r\n";
}

// Buttons 0, 1 and 5 play lanes 11, 12 and 18 and axis 0 the turntable (the default bindings).
// Button 1 comes 250 ms late: a Great. The turntable turns one way from the first scratch note
// to the second and turns back on it: a release and a new press.
std::string Script() {
    std::ostringstream s;
    s << "1000 axis 0 -30000 # where it stands\n"
      << "3000 button 0 1\n3080 button 0 0\n";
    for (int step = 0; step < 38; ++step)
        s << 4500 + 20 * step << " axis 0 " << -30000 + 800 * (step + 1) << "\n";
    for (int step = 0; step < 5; ++step)
        s << 5250 + 20 * step << " axis 0 " << -1000 * (step + 1) << "\n";
    s << "6250 button 1 1\n6330 button 1 0\n"
      << "9000 button 5 1\n9080 button 5 0\n";
    return s.str();
}

std::string Read(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The scripted player in a folder of its own, with its settings: a scored play at `sleepMs`.
class PadRun {
public:
    explicit PadRun(int sleepMs)
        : folder_(fs::temp_directory_path() /
                  ("zeltra-pads-" + std::to_string(sleepMs) + "-" + std::to_string(getpid()))) {
        fs::remove_all(folder_);
        fs::create_directories(folder_);
        fs::copy_file(ZELTRA_PAD_PLAYER, folder_ / "scripted_pad_player");
        std::ofstream(folder_ / "pads.bms", std::ios::binary) << Chart();
        std::ofstream(folder_ / "pads.txt", std::ios::binary) << Script();
        // A settings file without them would play at half speed.
        std::ofstream(folder_ / "zeltrix.ini", std::ios::binary)
            << "[Setting]\r\nUserPlay=True\r\nSleep=" << sleepMs
            << "\r\nHiSpeed=1\r\nRealHiSpeed=1\r\n";
    }
    ~PadRun() {
        player_.reset();
        std::error_code ec;
        fs::remove_all(folder_, ec);
    }
    PadRun(const PadRun&) = delete;
    PadRun& operator=(const PadRun&) = delete;

    Player& Start() {
        setenv("ZELTRA_PAD_SCRIPT", (folder_ / "pads.txt").c_str(), 1);
        player_ = std::make_unique<Player>((folder_ / "scripted_pad_player").string(),
                                           (folder_ / "pads.bms").string(), "en");
        unsetenv("ZELTRA_PAD_SCRIPT");
        return *player_;
    }
    // The score log once the play has appended its entry, which ends in a line of dashes.
    std::string Scores() {
        std::string text;
        e2e::WaitUntil(
            [&] {
                text = Read(folder_ / "zxqscore.txt");
                return text.find("----------------\r\n") != std::string::npos || player_->Exited();
            },
            60s);
        return text;
    }

private:
    fs::path folder_;
    std::unique_ptr<Player> player_;
};

TEST(Pads, ScriptedPressesAndTurnsAreJudgedAtTheirTimesAtAnyFrameSleep) {
    if (!std::getenv("DISPLAY"))
        GTEST_SKIP() << "no X server";
    for (const int sleepMs : {0, 16}) {
        SCOPED_TRACE("frame sleep " + std::to_string(sleepMs));
        PadRun run(sleepMs);
        Player& player = run.Start();
        const std::string scores = run.Scores();
        EXPECT_NE(scores.find("1P - fGreat 4 Great 1 Good 0 Bad 0 Poor 2\r\n"), std::string::npos)
            << scores << player.Report();
        EXPECT_NE(scores.find("*INF \tPads\t\t0\t0\t20\t7\t0\r\n"), std::string::npos)
            << scores << player.Report();
        // The play ran at the frame sleep asked for.
        EXPECT_NE(player.Report().find("frame sleep " + std::to_string(sleepMs) + " ms, speed 1"),
                  std::string::npos)
            << player.Report();
    }
}

} // namespace
} // namespace zeltra
