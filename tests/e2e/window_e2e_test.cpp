// The player as a user starts it, on a real X server (run under xvfb-run): zeltra plays the
// demo chart to its end; its caption, song information and drawing area are read from
// screenshots, in layout L and M, and with Japanese captions.

#include "tests/e2e/x_session.h"
#include "tools/xwd_to_png/xwd_image.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace zeltra {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using e2e::Output;
using e2e::Player;

const std::string kDemo = ZELTRA_BINARY_DIR "/resources/demo/demo.bme";

// The program in a folder of its own, so that the settings and files it writes beside itself
// neither come from nor go to other runs; what it ships is found next to it.
std::string IsolatedProgram() {
    static const fs::path folder =
        fs::temp_directory_path() / ("zeltra-window-" + std::to_string(getpid()));
    // Removed again when the tests end.
    static const struct Cleanup {
        ~Cleanup() {
            std::error_code ec;
            fs::remove_all(folder, ec);
        }
    } cleanup;
    static const std::string program = [] {
        fs::remove_all(folder);
        fs::create_directories(folder / "app");
        fs::create_directory_symlink(ZELTRA_BINARY_DIR "/resources", folder / "resources");
        fs::copy_file(ZELTRA_APP, folder / "app" / "zeltra");
        return (folder / "app" / "zeltra").string();
    }();
    return program;
}
const fs::path kShots = ZELTRA_BINARY_DIR "/tests/e2e";
constexpr const char* kPlayingCaption =
    "[SYNTH POP] Zeltrix Demo / Zeltrix - Zeltrix v0.26 release";

// The window's 460 x 256 inner area, saved beside the tests for a look.
QImage Screenshot(Player& player, const std::string& name) {
    fs::create_directories(kShots);
    const std::string dump = (kShots / (name + ".xwd")).string();
    Output("xwd -root -silent > '" + dump + "'");
    const QImage screen = xwd::ReadXwd(dump);
    fs::remove(dump);
    const QPoint origin = player.Origin();
    const QImage window = screen.copy(origin.x(), origin.y(), 460, 256);
    window.save(QString::fromStdString((kShots / (name + ".png")).string()));
    return window;
}

int CountNotBlack(const QImage& image, const QRect& area) {
    int n = 0;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            n += (image.pixel(x, y) & 0xFFFFFF) != 0;
    return n;
}

bool Brightish(QRgb pixel) {
    return qGray(pixel) > 150;
}

// The level stars in yellow to red on the second line of the song information.
int StarPixels(const QImage& image) {
    int n = 0;
    for (int x = 16; x < 204; ++x)
        for (int y = 14; y < 30; ++y) {
            const QRgb p = image.pixel(x, y);
            n += qRed(p) == 255 && qBlue(p) == 0;
        }
    return n;
}

// Screenshots until one satisfies `done` (the window is drawn so far); the last one taken.
template <typename Done> QImage ScreenshotWhen(Player& player, const std::string& name, Done done) {
    QImage shot;
    e2e::WaitUntil(
        [&] {
            shot = Screenshot(player, name);
            return done(shot) || player.Exited();
        },
        20s);
    return shot;
}

TEST(Window, PlaysTheDemoChartToItsEndAndShowsItInBothLayouts) {
    if (!std::getenv("DISPLAY"))
        GTEST_SKIP() << "no X server";
    Player player(IsolatedProgram(), kDemo, "en");
    ASSERT_FALSE(player.Window().empty()) << "no window appeared" << player.Report();
    ASSERT_TRUE(
        player.WaitForCaption([](const std::string& c) { return c == kPlayingCaption; }, 30s))
        << player.Caption() << player.Report();

    // Once the song information is drawn and the playfield moves in the drawing area.
    const QImage layoutL = ScreenshotWhen(player, "window_L", [](const QImage& shot) {
        return StarPixels(shot) > 20 && CountNotBlack(shot, QRect(204, 0, 256, 256)) > 200;
    });
    // Song information: the dark blue band of the first line, the green status band at the
    // bottom, and the level stars.
    EXPECT_EQ(layoutL.pixel(16 + 180, 2) & 0xFFFFFF, 0x000080u) << player.Report();
    EXPECT_EQ(layoutL.pixel(16 + 180, 53) & 0xFFFFFF, 0x008000u) << player.Report();
    EXPECT_GT(StarPixels(layoutL), 20) << "the level stars" << player.Report();
    // The playfield moves in the drawing area; the settings page is light, beside it.
    EXPECT_GT(CountNotBlack(layoutL, QRect(204, 0, 256, 256)), 200) << player.Report();
    EXPECT_TRUE(Brightish(layoutL.pixel(100, 200)))
        << "page 0 in the left column" << player.Report();

    // Layout M: the drawing area takes the whole width below the top strip.
    player.Click(8, 32);
    const QImage layoutM = ScreenshotWhen(player, "window_M", [](const QImage& shot) {
        return !Brightish(shot.pixel(100, 200)) &&
               CountNotBlack(shot, QRect(0, 60, 460, 196)) > 200;
    });
    EXPECT_FALSE(Brightish(layoutM.pixel(100, 200)))
        << "the drawing area, not page 0" << player.Report();
    EXPECT_GT(CountNotBlack(layoutM, QRect(0, 60, 460, 196)), 200) << player.Report();

    // To the end: the play waits for its sounds ("curpoly: N"), then the caption returns.
    bool sawWait = false;
    EXPECT_TRUE(player.WaitForCaption(
        [&](const std::string& c) {
            sawWait = sawWait || c.rfind("curpoly:", 0) == 0;
            return sawWait && c == kPlayingCaption;
        },
        90s))
        << player.Caption() << player.Report();
    EXPECT_FALSE(player.Exited()) << player.Report();
}

TEST(Window, JapaneseCaptionsWhenTheUserReadsJapanese) {
    if (!std::getenv("DISPLAY"))
        GTEST_SKIP() << "no X server";
    QImage pages[2];
    std::string reports[2];
    const char* languages[] = {"en", "ja"};
    for (int i = 0; i < 2; ++i) {
        // Each language from a fresh folder: the first run's saved settings stay out of the second.
        fs::remove(fs::path(IsolatedProgram()).parent_path() / "zeltrix.ini");
        Player player(IsolatedProgram(), kDemo, languages[i]);
        ASSERT_FALSE(player.Window().empty()) << player.Report();
        ASSERT_TRUE(
            player.WaitForCaption([](const std::string& c) { return c == kPlayingCaption; }, 30s))
            << player.Caption() << player.Report();
        // Once page 0 is drawn in the left column.
        pages[i] =
            ScreenshotWhen(player, std::string("window_") + languages[i],
                           [](const QImage& shot) { return Brightish(shot.pixel(100, 200)); });
        ASSERT_TRUE(Brightish(pages[i].pixel(100, 200))) << languages[i] << player.Report();
        reports[i] = player.Report();
    }
    // The page selector and page 0 carry other captions; the title panel stays the same.
    const QRect selector(0, 120, 204, 136);
    EXPECT_NE(pages[0].copy(selector), pages[1].copy(selector)) << reports[0] << reports[1];
}

} // namespace
} // namespace zeltra
