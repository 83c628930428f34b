// The installed programs, as `cmake --install --prefix /usr` with a DESTDIR lays them out: they
// answer --help and --version without a display, and started from another folder they find
// what they ship in share/zeltrix.

#include "tests/e2e/x_session.h"
#include "tools/xwd_to_png/xwd_image.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

namespace zeltra {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

std::string Quoted(const fs::path& path) {
    return "'" + path.string() + "'";
}

// Output and exit status of a shell command.
struct Result {
    std::string out;
    int status = -1;
};

Result RunCommand(const std::string& command) {
    Result run;
    if (FILE* pipe = popen(command.c_str(), "r")) {
        char buffer[512];
        while (fgets(buffer, sizeof buffer, pipe))
            run.out += buffer;
        const int status = pclose(pipe);
        run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    return run;
}

// One install for every test, removed when they end.
class Installed : public ::testing::Test {
public:
    static void SetUpTestSuite() {
        root_ = fs::temp_directory_path() / ("zeltra-install-" + std::to_string(getpid()));
        fs::remove_all(root_);
        fs::create_directories(root_ / "elsewhere");
        const Result install =
            RunCommand("DESTDIR=" + Quoted(root_ / "dest") + " cmake --install " +
                       Quoted(ZELTRA_BINARY_DIR) + " --prefix /usr 2>&1");
        installLog_ = install.out;
        installed_ = install.status == 0;
    }
    static void TearDownTestSuite() {
        std::error_code ec;
        fs::remove_all(root_, ec);
    }

protected:
    void SetUp() override { ASSERT_TRUE(installed_) << installLog_; }
    static fs::path Usr() { return root_ / "dest" / "usr"; }
    static fs::path Elsewhere() { return root_ / "elsewhere"; }
    // A command run from a folder that holds none of the program's files, without a display.
    static Result Headless(const std::string& command) {
        return RunCommand("cd " + Quoted(Elsewhere()) +
                          " && env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "
                          "SDL_AUDIODRIVER=dummy XDG_CONFIG_HOME=" +
                          Quoted(root_ / "config") + " " + command + " 2>&1");
    }

private:
    static inline fs::path root_;
    static inline std::string installLog_;
    static inline bool installed_ = false;
};

TEST_F(Installed, EveryProgramAnswersHelpAndVersionWithoutADisplay) {
    for (const char* program : {"zeltra", "zeltra-cli", "zeltra-link"}) {
        const fs::path path = Usr() / "bin" / program;
        const Result help = Headless(Quoted(path) + " --help");
        EXPECT_EQ(help.status, 0) << program << ": " << help.out;
        EXPECT_EQ(help.out.rfind(std::string("usage: ") + program + " ", 0), 0u) << help.out;
        const Result version = Headless(Quoted(path) + " --version");
        EXPECT_EQ(version.status, 0) << program << ": " << version.out;
        EXPECT_EQ(version.out, std::string(program) + " " ZELTRA_VERSION "\n");
    }
}

TEST_F(Installed, ShipsItsFilesTheManualPagesAndTheDesktopEntry) {
    for (const char* file :
         {"share/zeltrix/default.zxr", "share/zeltrix/beside.zxr", "share/zeltrix/skin.bmp",
          "share/zeltrix/icons/cmdOpen.png", "share/zeltrix/demo/demo.bme",
          "share/zeltrix/demo/kick.wav", "libexec/zeltrix/zeltra-cli-full",
          "share/man/man1/zeltra.1.gz", "share/man/man1/zeltra-cli.1.gz",
          "share/man/man1/zeltra-link.1.gz", "share/applications/zeltrix.desktop",
          "share/mime/packages/zeltrix.xml", "share/icons/hicolor/16x16/apps/zeltrix.png",
          "share/icons/hicolor/256x256/apps/zeltrix.png"})
        EXPECT_TRUE(fs::is_regular_file(Usr() / file)) << file;
}

// The desktop's file type database built from the installed package XML knows every extension,
// and the desktop entry opens charts and lists.
TEST_F(Installed, FileTypesNameEveryExtensionAndTheEntryOpensChartsAndLists) {
    const Result update = Headless("update-mime-database " + Quoted(Usr() / "share/mime"));
    if (update.status == 127)
        GTEST_SKIP() << "update-mime-database is missing";
    ASSERT_EQ(update.status, 0) << update.out;
    const std::string globs = e2e::Tail(Usr() / "share/mime/globs2", 1000);
    for (const char* line :
         {":application/x-bms:*.bms\n", ":application/x-bms:*.bme\n", ":application/x-bms:*.bml\n",
          ":application/x-zeltrix-list:*.zxl\n", ":application/x-zeltrix-list:*.zpl\n",
          ":application/x-zeltrix-record:*.zxd\n"})
        EXPECT_NE(globs.find(line), std::string::npos) << line << globs;
    const std::string entry = e2e::Tail(Usr() / "share/applications/zeltrix.desktop", 100);
    EXPECT_NE(entry.find("\nExec=zeltra %F\n"), std::string::npos) << entry;
    EXPECT_NE(entry.find("\nMimeType=application/x-bms;application/x-zeltrix-list;\n"),
              std::string::npos)
        << entry;
}

TEST_F(Installed, ChartToolReadsTheDemoAndDrawsWithTheShippedSkin) {
    const fs::path demo = Usr() / "share/zeltrix/demo/demo.bme";
    const Result info = Headless(Quoted(Usr() / "bin/zeltra-cli") + " info " + Quoted(demo));
    EXPECT_EQ(info.status, 0) << info.out;
    EXPECT_NE(info.out.find("Title:   Zeltrix Demo\n"), std::string::npos) << info.out;

    // The frame command runs in the program installed in libexec, with the default Rect file
    // and skin from share/zeltrix: the same frame as the build tree's tool draws.
    const std::string frameArgs = " frame " + Quoted(demo) + " --at 2100 --demo ";
    const fs::path frame = Elsewhere() / "frame.png";
    const fs::path built = Elsewhere() / "built.png";
    const Result drawn = Headless("QT_QPA_PLATFORM=offscreen " + Quoted(Usr() / "bin/zeltra-cli") +
                                  frameArgs + Quoted(frame));
    EXPECT_EQ(drawn.status, 0) << drawn.out;
    const Result builtDrawn =
        Headless("QT_QPA_PLATFORM=offscreen " ZELTRA_CLI + frameArgs + Quoted(built));
    ASSERT_EQ(builtDrawn.status, 0) << builtDrawn.out;
    const QImage picture(QString::fromStdString(frame.string()));
    ASSERT_FALSE(picture.isNull()) << drawn.out;
    EXPECT_TRUE(picture == QImage(QString::fromStdString(built.string())))
        << "the installed tool draws another frame; " << drawn.out;
}

TEST_F(Installed, PlayerPlaysTheDemoWithItsSkinFromAnotherFolder) {
    if (!std::getenv("DISPLAY"))
        GTEST_SKIP() << "no X server";
    ASSERT_EQ(chdir(Elsewhere().c_str()), 0);
    setenv("XDG_CONFIG_HOME", (Elsewhere() / "config").c_str(), 1);
    // Frames pixel for pixel, as the count below expects: fitted, the whole layout is smaller.
    fs::create_directories(Elsewhere() / "config" / "zeltrix");
    std::ofstream(Elsewhere() / "config" / "zeltrix" / "zeltrix.ini", std::ios::binary)
        << "[Setting]\r\nSleep=5\r\nHiSpeed=1\r\nRealHiSpeed=1\r\nFitFrame=False\r\n";
    // The chart alone, without its pictures and sounds: what the drawing area shows is the skin.
    const fs::path chart = Elsewhere() / "chart" / "demo.bme";
    fs::create_directories(chart.parent_path());
    fs::copy_file(Usr() / "share/zeltrix/demo/demo.bme", chart,
                  fs::copy_options::overwrite_existing);
    e2e::Player player((Usr() / "bin/zeltra").string(), chart.string(), "en");
    ASSERT_FALSE(player.Window().empty()) << "no window appeared" << player.Report();
    ASSERT_TRUE(player.WaitForCaption(
        [](const std::string& c) { return c.rfind("[SYNTH POP] Zeltrix Demo / Zeltrix", 0) == 0; },
        30s))
        << player.Caption() << player.Report();
    // The playfield in the drawing area (204, 0)-(460, 256): the skin's lanes and notes.
    int lit = 0;
    e2e::WaitUntil(
        [&] {
            const std::string dump = (Elsewhere() / "screen.xwd").string();
            e2e::Output("xwd -root -silent > '" + dump + "'");
            const QImage shot = xwd::ReadXwd(dump);
            const QPoint origin = player.Origin();
            lit = 0;
            for (int y = 0; y < 256 && !shot.isNull(); ++y)
                for (int x = 204; x < 460; ++x)
                    lit += (shot.pixel(origin.x() + x, origin.y() + y) & 0xFFFFFF) != 0;
            return lit > 2000 || player.Exited();
        },
        20s);
    EXPECT_GT(lit, 2000) << player.Report();
}

} // namespace
} // namespace zeltra
