// One player per user: a second start hands its command line to the running one, which plays
// the chart to its end and, told so by -Q, closes, writing its files on the way out. A second
// start whose command line nobody takes says so and fails.

#include "tests/e2e/x_session.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include <sys/socket.h>
#include <sys/un.h>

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
    const fs::path secondErrors = folder / "second.stderr";
    const std::string second = "XDG_RUNTIME_DIR='" + e2e::PrivateRuntimeFolder() +
                               "' SDL_AUDIODRIVER=dummy '" + program.string() + "' -Q '" +
                               chart.string() + "' 2>'" + secondErrors.string() +
                               "'; echo \"exit $?\"";
    const auto started = std::chrono::steady_clock::now();
    EXPECT_EQ(Output(second), "exit 0") << "the second start ends at once, having said:\n"
                                        << Read(secondErrors) << first.Report();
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

// A player of this user that hangs: its socket takes connections (the kernel queues them), but
// nothing ever reads them.
class HungPlayer {
public:
    HungPlayer() {
        char name[] = "/tmp/zeltra-e2e-hung-XXXXXX"; // mode 0700, as a runtime folder is
        if (const char* made = mkdtemp(name))
            folder_ = made;
        const std::string path = folder_ + "/zeltra-" + std::to_string(getuid()) + ".instance";
        fd_ = ::socket(AF_UNIX, SOCK_STREAM, 0);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        path.copy(address.sun_path, sizeof address.sun_path - 1);
        listening_ = !folder_.empty() && fd_ >= 0 &&
                     ::bind(fd_, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 &&
                     ::listen(fd_, 16) == 0;
    }
    ~HungPlayer() {
        if (fd_ >= 0)
            ::close(fd_);
        std::error_code ec;
        fs::remove_all(folder_, ec);
    }
    HungPlayer(const HungPlayer&) = delete;
    HungPlayer& operator=(const HungPlayer&) = delete;

    bool Listening() const { return listening_; }
    const std::string& RuntimeFolder() const { return folder_; }

private:
    std::string folder_;
    int fd_ = -1;
    bool listening_ = false;
};

TEST(Handoff, ASecondStartWhoseCommandLineNobodyTakesSaysSoAndFails) {
    const e2e::ProgramCopy copy("handoff-hung");
    const fs::path& folder = copy.Folder();
    const std::string errors = (folder / "stderr.txt").string();
    const struct {
        const char* name;
        const char* arguments;
        bool tempDat;
        int exitCode;
        std::string stderrText;
    } cases[] = {
        {"a hung player", "-S", true, 1,
         "zeltra: the command line was not handed over: the running player did not answer "
         "within 5000 ms\n"},
        {"no temp.dat", "-S", false, 1,
         "zeltra: the command line was not handed over: temp.dat names no window of the "
         "running player\n"},
        {"nothing to hand over", "", true, 0, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const HungPlayer hung;
        ASSERT_TRUE(hung.Listening());
        fs::remove(folder / "temp.dat");
        if (c.tempDat)
            std::ofstream(folder / "temp.dat", std::ios::binary) << "4194305\r\n";
        // Its own deadline ends it; `timeout` only keeps a broken build from hanging the test.
        const std::string result = Output(
            "XDG_RUNTIME_DIR='" + hung.RuntimeFolder() +
            "' QT_QPA_PLATFORM=offscreen SDL_AUDIODRIVER=dummy timeout 60 '" +
            copy.Program().string() + "' " + c.arguments + " 2>'" + errors + "'; echo \"exit $?\"");
        const std::string said = Read(errors);
        EXPECT_EQ(result, "exit " + std::to_string(c.exitCode)) << said;
        EXPECT_EQ(said, c.stderrText) << result;
        EXPECT_FALSE(fs::exists(folder / "zeltrix.ini"))
            << "no window, no settings; " << result << ", having said:\n"
            << said;
    }
}

} // namespace
} // namespace zeltra
