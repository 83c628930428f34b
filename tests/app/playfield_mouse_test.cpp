// The mouse on the drawing area: the pad's cells, scrubbing the held chart, auto-hide.

#include "app/application.h"
#include "app/playfield_mouse.h"

#include "tests/support/temp_dir.h"
#include "tests/support/wait_for.h"

#include <QApplication>
#include <QTimer>

#include <gtest/gtest.h>

#include <chrono>

namespace zeltra {
namespace {

TEST(PlayfieldMouse, PadCellsUnderTheMouse) {
    const struct {
        double x, y;
        int slotCount;
        int slot;
    } cases[] = {
        {32, 16, 256, 18},      // row 1, column 2
        {31.4, 15.6, 256, 17},  // nearest pixel (31, 16): row 1, column 1
        {260, 0, 256, 16},      // right of the grid: a later row
        {-3, 5, 256, -1},       // left of the grid: none
        {6, 6, 1296, 0},        // base 36: cells of 7 or 8 pixels
        {7, 7, 1296, 37},       // row 1, column 1
        {255, 255, 1296, 1295}, // the last cell
    };
    for (const auto& c : cases)
        EXPECT_EQ(PadSlotAt(c.x, c.y, c.slotCount), c.slot)
            << c.x << "," << c.y << " of " << c.slotCount;
}

TEST(PlayfieldMouse, ScrubbingFollowsTheMouseWithinTheChart) {
    EXPECT_DOUBLE_EQ(ScrubbedPosition(100, 100, 2.0f, 1000), 150)
        << "hi-speed 2: half a unit a pixel";
    EXPECT_DOUBLE_EQ(ScrubbedPosition(100, -40, 1.0f, 1000), 60);
    EXPECT_DOUBLE_EQ(ScrubbedPosition(990, 50, 1.0f, 1000), 1000) << "stops at the last object";
    EXPECT_DOUBLE_EQ(ScrubbedPosition(10, -50, 1.0f, 1000), 0) << "and at 0";
}

void Settle(int ms = 30) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    while (std::chrono::steady_clock::now() < end)
        QApplication::processEvents(QEventLoop::AllEvents, 5);
}

struct Scrub {
    bool fitFrame;
    double units; // what 40 pixels down on the 1x drawing area move at hi-speed 1
};

struct PlayfieldMouseScrub : ::testing::TestWithParam<Scrub> {};

TEST_P(PlayfieldMouseScrub, HoldingScrubsAndReleasingPlaysOnFromTheBar) {
    Application app;
    app.Session().options.FitFrame = GetParam().fitFrame;
    app.Start(std::string());
    app.Window().ApplySizePreset(QStringLiteral("1x"));
    EXPECT_TRUE(test::WaitFor([&] { return app.Window().drawingArea->size() == QSize(256, 256); }));
    const double units = GetParam().units;
    test::TempDir dir;
    PlaySession& s = app.Session();
    // The play loop runs inside the timer's tick and lets events through: the mouse acts there,
    // once the play runs.
    bool checked = false;
    QTimer ticker;
    QObject::connect(&ticker, &QTimer::timeout, [&] {
        if (checked || !s.flags.Playing)
            return;
        app.Window().drawingArea->onMouseDown(true, 50, 100);
        EXPECT_TRUE(s.flags.PlayHeld);
        const double held = s.clock.CurrentPosition;
        app.Window().drawingArea->onMouseMove(true, 50, 140);
        EXPECT_NEAR(s.clock.CurrentPosition, held + units, 1.0);
        EXPECT_EQ(app.Window().commandBar->seekBar->value(), s.seekBar.ToValue(held + units));
        app.Window().drawingArea->onMouseUp(true);
        EXPECT_FALSE(s.flags.PlayHeld);
        EXPECT_NEAR(s.clock.CurrentPosition, held + units, 1.0) << "play goes on from the bar";
        checked = true;
        app.Controller().StopClicked();
    });
    ticker.start(10);
    // 8 measures at 60 BPM: long enough to be playing when the mouse comes.
    app.Controller().RequestPlay(dir.Write("long.bms", "#BPM 60\r\n#00111:01\r\n#00811:01\r\n"));
    EXPECT_TRUE(test::WaitFor([&] { return checked && !s.flags.Playing; }));
}

// Pixel for pixel, 40 pixels are 40 units; fitted, the 640 x 480 frame shows 256 x 192, so the
// notes still follow the mouse at 2.5 units a pixel.
INSTANTIATE_TEST_SUITE_P(Frames, PlayfieldMouseScrub,
                         ::testing::Values(Scrub{false, 40}, Scrub{true, 100}),
                         [](const auto& info) {
                             return info.param.fitFrame ? "Fitted" : "PixelForPixel";
                         });

TEST(PlayfieldMouse, AutoHideShowsThePanelsAtTheLeftEdgeAndHidesThemOverThePlayfield) {
    Application app;
    app.Start(std::string());
    MainWindow& w = app.Window();
    w.titlePanel->autoHideBox->setChecked(true);
    Settle();
    // The pointer over the playfield: the panels go and the drawing area takes the window.
    app.Window().drawingArea->onMouseMove(false, 300, 100);
    EXPECT_TRUE(w.titlePanel->isHidden());
    EXPECT_EQ(w.drawingArea->geometry(), QRect(0, 0, w.width(), w.height()));
    // At the left edge they come back, and the drawing area moves beside them.
    app.Window().drawingArea->onMouseMove(false, 10, 100);
    EXPECT_FALSE(w.titlePanel->isHidden());
    EXPECT_EQ(w.drawingArea->pos(), QPoint(w.commandBar->width(), 0));
}

} // namespace
} // namespace zeltra
