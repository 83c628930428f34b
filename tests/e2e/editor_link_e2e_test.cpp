// A scripted editor session through zeltra-link against a running player: load a chart and
// read its length, seek, stop, play to the end and hear of it, quit and hear of that too.

#include "tests/e2e/x_session.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace zeltra {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using e2e::Output;
using e2e::Player;

// zeltra-link on the test's own runtime folder, where the player's link socket is.
std::string Link(const std::string& arguments) {
    return Output("XDG_RUNTIME_DIR='" + e2e::PrivateRuntimeFolder() + "' '" ZELTRA_LINK "' " +
                  arguments + "; echo \"exit $?\"");
}

TEST(EditorLink, AScriptedEditorSessionThroughZeltraLink) {
    if (!std::getenv("DISPLAY"))
        GTEST_SKIP() << "no X server";
    const e2e::ProgramCopy copy("link");
    const fs::path& folder = copy.Folder();
    const fs::path program = copy.Program();
    // 240 BPM, two measures: 2000 ms long.
    const fs::path chart = folder / "edit.bms";
    std::ofstream(chart, std::ios::binary)
        << "#TITLE Edit\r\n#BPM 240\r\n#00111:01\r\n#00201:01\r\n";
    Player player(program.string(), "", "en");
    ASSERT_FALSE(player.Window().empty()) << player.Report();
    const std::string load = Link("--until PLENGTH --wait 10000 load '" + chart.string() + "'");
    EXPECT_NE(load.find("POK"), std::string::npos) << load << player.Report();
    EXPECT_NE(load.find("PLENGTH 2000"), std::string::npos) << load << player.Report();
    EXPECT_NE(load.find("exit 0"), std::string::npos) << load << player.Report();
    const std::string seek = Link("seek 1");
    EXPECT_NE(seek.find("POK"), std::string::npos) << seek << player.Report();
    const std::string stop = Link("stop");
    EXPECT_NE(stop.find("POK"), std::string::npos) << stop << player.Report();
    // Asked again, the loaded chart plays without loading, to its end.
    const std::string played = Link("--until PNEXT --wait 15000 load '" + chart.string() + "'");
    EXPECT_NE(played.find("PLENGTH 2000"), std::string::npos) << played << player.Report();
    EXPECT_NE(played.find("PNEXT"), std::string::npos) << played << player.Report();
    const std::string quit = Link("--until PCLOSE --wait 10000 quit");
    EXPECT_NE(quit.find("PCLOSE"), std::string::npos) << quit << player.Report();
    EXPECT_TRUE(player.WaitForExit(10s)) << "LQUIT closes the player" << player.Report();
    const std::string after = Link("stop");
    EXPECT_NE(after.find("exit 1"), std::string::npos)
        << "no player runs any more: " << after << player.Report();
}

} // namespace
} // namespace zeltra
