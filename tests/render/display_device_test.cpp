/*
 * Creates a DisplayDevice and checks its surfaces by size, by single pixels and by the log lines
 * that go with them. CreateDisplay must come before CreateSurfaces, which does nothing without a
 * device, and changes to the drawing area or to the full-screen flag reach the surfaces when
 * CreateSurfaces runs. ReleaseDisplay empties the device's surfaces as well as the pictures the
 * chart holds. The last test opens display and sound together through Devices and follows their
 * order in the log.
 */
#include "render/display_device.h"
#include "render/rgb_colour.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace zeltra {
namespace {

struct DisplayFixture : ::testing::Test {
    DisplayFixture() { log.AddSink(&sink); }
    Log log;
    CollectingLogSink sink;
    std::unique_ptr<Chart> chart = std::make_unique<Chart>();
    DisplayDevice display{log, *chart};
};

TEST_F(DisplayFixture, CreatesTheFrameSurfacesWithTheirLogLines) {
    display.CreateSurfaces(); // no device yet: nothing happens
    EXPECT_TRUE(sink.lines.empty());
    EXPECT_EQ(display.BackSurface, nullptr);

    // Set before the surfaces are made, so the back surface becomes 320 wide and 200 + 48 = 248
    // high while the view rectangle keeps to the 200 rows.
    display.SetDrawingAreaSize(320, 200);
    display.CreateDisplay();
    display.CreateSurfaces();
    // The whole list is compared, so both the order and the absence of further lines count. Old
    // surfaces are released before new ones are created.
    EXPECT_EQ(sink.lines, (std::vector<std::string>{
                              "initializing directdraw...", "  * VRAM available total: 0bytes",
                              "  releasing surfaces...", "  done. VRAM 0bytes free",
                              "  creating surfaces...", "  * VRAM free: 0bytes"}));
    ASSERT_NE(display.BackSurface, nullptr);
    // Windowed: 48 rows more than the drawing area, never shown.
    EXPECT_EQ(display.BackSurface->width(), 320);
    EXPECT_EQ(display.BackSurface->height(), 248);
    EXPECT_EQ(display.state.ViewRect, (SurfaceRect{0, 0, 320, 200}));
    EXPECT_EQ(display.BackSurface->ForeColor(), Rgb(0, 0, 255));
    EXPECT_EQ(display.BackSurface->FillColor(), Rgb(0, 0, 128));
    // The BGA canvas does not follow the drawing area, which is 320 wide here.
    EXPECT_EQ(display.BgaCanvas->width(), 640);

    // Setting the flag alone changes nothing on the surfaces; the next CreateSurfaces reads it and
    // makes 480 rows instead of 248.
    display.state.FullScreen = true;
    display.CreateSurfaces();
    EXPECT_EQ(display.BackSurface->height(), 480);
}

TEST_F(DisplayFixture, GridHasItsCellsAndSwatches) {
    display.CreateDisplay();
    display.CreateSurfaces();
    const Surface& grid = *display.GridSurface;
    // 16 cells of 16 pixels make 256 each way; the 17 rows below the cells hold the swatches,
    // sampled at y 264.
    ASSERT_EQ(grid.width(), 256);
    ASSERT_EQ(grid.height(), 273);
    const int32_t blue = Rgb(0, 128, 255);
    EXPECT_EQ(grid.Pixel(100, 0), blue); // every fourth line is two pixels wide
    // The line at 64 covers rows 63 and 64, whereas the thin one at 16 leaves rows 15 and 17
    // black.
    EXPECT_EQ(grid.Pixel(100, 63), blue);
    EXPECT_EQ(grid.Pixel(100, 64), blue);
    EXPECT_EQ(grid.Pixel(100, 16), blue); // a thin line
    EXPECT_EQ(grid.Pixel(100, 15), 0);
    EXPECT_EQ(grid.Pixel(100, 17), 0);
    EXPECT_EQ(grid.Pixel(16, 100), blue);
    EXPECT_EQ(grid.Pixel(10, 10 + 16 * 5), 0); // inside a cell, clear of its digit
    EXPECT_EQ(grid.Pixel(8, 264), blue);       // the playing swatch
    EXPECT_EQ(grid.Pixel(24, 264), Rgb(0, 0, 128));
    EXPECT_EQ(grid.Pixel(40, 264), 0);
    // Digits are drawn in the grid colour inside their cells.
    int digitPixels = 0;
    // The cell of column 10, row 0 starts at x 160. Beginning 3 pixels in on both axes keeps grid
    // lines, at most two pixels wide, out of the count.
    for (int y = 3; y < 16; ++y)
        for (int x = 3 + 16 * 10; x < 16 * 11; ++x)
            digitPixels += grid.Pixel(x, y) == blue;
    // A loose bound, because the exact number of pixels depends on the font.
    EXPECT_GT(digitPixels, 3);
}

TEST_F(DisplayFixture, PicturesKeepTheirSizeAndReleaseEmptiesEverything) {
    display.CreateDisplay();
    display.CreateSurfaces();
    const std::string missing = "/nonexistent/x.bmp";
    EXPECT_EQ(display.LoadPicture(missing, true).Surface, nullptr);
    QImage picture(30, 20, QImage::Format_RGB32);
    picture.fill(QColor(10, 20, 30));
    const std::string path = (std::filesystem::temp_directory_path() / "zeltra-pic.png").string();
    ASSERT_TRUE(picture.save(QString::fromStdString(path)));
    const LoadedPicture loaded = display.LoadPicture(path, false);
    ASSERT_NE(loaded.Surface, nullptr);
    EXPECT_EQ(loaded.Width, 30);
    EXPECT_EQ(loaded.Height, 20);
    // Hands the picture to the chart so that the release has something to clear there; `loaded`
    // keeps a share of its own.
    chart->Bmp[5].Surface = loaded.Surface;
    display.ReleaseDisplay();
    EXPECT_EQ(chart->Bmp[5].Surface, nullptr);
    EXPECT_EQ(display.BackSurface, nullptr);
    EXPECT_FALSE(display.HasDevice());
    // The same file loaded a moment ago, so the null comes from the released device and not from
    // the file.
    EXPECT_EQ(display.LoadPicture(path, false).Surface, nullptr);
    std::filesystem::remove(path);
}

} // namespace
} // namespace zeltra

#include "render/devices.h"

namespace zeltra {
namespace {

TEST(Devices, StartAndReleaseInOrder) {
    Log log;
    CollectingLogSink sink;
    log.AddSink(&sink);
    auto chart = std::make_unique<Chart>();
    Devices devices(log, *chart);
    devices.OpenDevices();
    ASSERT_GE(sink.lines.size(), 4u);
    EXPECT_EQ(sink.lines[0], "initializing directx...");
    EXPECT_EQ(sink.lines[1], "initializing directsound...");
    // With the dummy audio driver the sound device may or may not open; either way the
    // display follows, after the error or the output's latency.
    EXPECT_TRUE(sink.lines[2] == "Err:DirectSound Initializing" ||
                sink.lines[2].starts_with("  audio latency: "))
        << sink.lines[2];
    const size_t draw = 3;
    EXPECT_EQ(sink.lines[draw], "initializing directdraw...");
    // The last line of creating surfaces, so opening the devices does that too and not just the
    // display itself.
    EXPECT_EQ(sink.lines.back(), "  * VRAM free: 0bytes");
    EXPECT_NE(devices.display.BackSurface, nullptr);

    sink.lines.clear();
    devices.CloseDevices();
    // Closing logs one line for both devices together.
    EXPECT_EQ(sink.lines, std::vector<std::string>{"releasing memories..."});
    EXPECT_EQ(devices.display.BackSurface, nullptr);
    EXPECT_FALSE(devices.sound.IsOpen());
    devices.sound.StartSound(1, 1); // released: ignored
    EXPECT_EQ(devices.sound.SoundPosition(1), 0);
}

} // namespace
} // namespace zeltra
