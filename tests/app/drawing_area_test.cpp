// Where finished frames are shown: the drawing area scales the view to its size, the full-screen
// view letterboxes it, and neither shows the back surface's rows below the view.

#include "app/drawing_area.h"

#include "render/rgb_colour.h"

#include <QCoreApplication>
#include <QMouseEvent>

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <ostream>

// Readable colours in failure messages.
void PrintTo(const QColor& colour, std::ostream* out) {
    *out << colour.name().toStdString();
}

namespace zeltra {
namespace {

const QColor kRed(255, 0, 0);
const QColor kBlue(0, 0, 255);
const QColor kBlack(0, 0, 0);

struct ViewRig : ::testing::Test {
    ViewRig() {
        // The windowed back surface: a 640 x 480 view, its top-left quarter red, and the 48
        // rows below it that are never shown.
        display.BackSurface = std::make_unique<Surface>(640, 528);
        display.BackSurface->ColorFill({0, 0, 640, 480}, Rgb(0, 0, 255));
        display.BackSurface->ColorFill({0, 0, 320, 240}, Rgb(255, 0, 0));
        display.BackSurface->ColorFill({0, 480, 640, 528}, Rgb(0, 255, 0));
        display.state.DispWidth = 640;
        display.state.DispHeight = 480;
        display.state.ViewRect = {0, 0, 640, 480};
    }
    Log log;
    std::unique_ptr<Chart> chart = std::make_unique<Chart>();
    DisplayDevice display{log, *chart};
};

TEST_F(ViewRig, DrawingAreaShowsTheViewScaledToItsSize) {
    DrawingArea area(display, nullptr);
    area.resize(320, 240);
    area.Present(*display.BackSurface, display.state.ViewRect);
    const QImage shown = area.grab().toImage();
    EXPECT_EQ(shown.pixelColor(10, 10), kRed);
    EXPECT_EQ(shown.pixelColor(170, 130), kBlue);
    EXPECT_EQ(shown.pixelColor(300, 239), kBlue) << "the bottom row is the view's, not below it";

    // In full-screen mode the frame goes to the other window.
    display.state.FullScreen = true;
    EXPECT_EQ(area.grab().toImage().pixelColor(10, 10), kBlack);
}

TEST_F(ViewRig, AFittedFrameIsLetterboxedInTheDrawingAreaAndTheMouseMapsIntoIt) {
    display.state.FitFrame = true;
    // A one-pixel line across the view: averaged, not skipped, when the frame shrinks.
    display.BackSurface->ColorFill({0, 300, 640, 301}, Rgb(255, 255, 255));
    DrawingArea area(display, nullptr);
    const struct {
        int size; // the 1x and 2x drawing areas
        QRect frame;
        int lineRow;
    } cases[] = {
        {256, {0, 32, 256, 192}, 32 + 120},
        {512, {0, 64, 512, 384}, 64 + 240},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.size);
        area.resize(c.size, c.size);
        area.Present(*display.BackSurface, display.state.ViewRect);
        const QImage shown = area.grab().toImage();
        EXPECT_EQ(shown.pixelColor(c.frame.topLeft() + QPoint(2, 2)), kRed);
        EXPECT_EQ(shown.pixelColor(c.frame.bottomRight() - QPoint(2, 2)), kBlue);
        EXPECT_EQ(shown.pixelColor(c.size / 2, c.frame.top() / 2), kBlack) << "the bar above";
        EXPECT_EQ(shown.pixelColor(c.size / 2, c.size - 2), kBlack) << "the bar below";
        int lit = 0;
        for (int y = c.lineRow - 1; y <= c.lineRow + 1; ++y)
            lit = std::max(lit, shown.pixelColor(c.size * 3 / 4, y).green());
        EXPECT_GT(lit, 60) << "the line shows";

        EXPECT_EQ(area.InFrame(QPointF(0, c.frame.top())), QPointF(0, 0));
        EXPECT_EQ(area.InFrame(QPointF(c.size / 2.0, c.size / 2.0)), QPointF(320, 240));
        EXPECT_EQ(area.InFrame(QPointF(c.size, c.frame.top() + c.frame.height())),
                  QPointF(640, 480));
    }
    // Pixel for pixel the drawing area's points are the frame's.
    display.state.FitFrame = false;
    EXPECT_EQ(area.InFrame(QPointF(50, 60)), QPointF(50, 60));
}

TEST_F(ViewRig, FullScreenViewLetterboxesTheFrameAndMapsTheMouseIntoIt) {
    FullScreenView view(display);
    const struct {
        QSize screen;
        QRect frame; // where the 640 x 480 frame is shown
        QPoint bars[2];
    } cases[] = {
        {{1920, 1080}, {240, 0, 1440, 1080}, {{100, 540}, {1800, 540}}},
        {{800, 800}, {0, 100, 800, 600}, {{400, 50}, {400, 750}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.screen.width()) + "x" + std::to_string(c.screen.height()));
        view.resize(c.screen);
        const QImage shown = view.grab().toImage();
        const QPoint centre = c.frame.center();
        EXPECT_EQ(shown.pixelColor(c.frame.topLeft() + QPoint(2, 2)), kRed);
        EXPECT_EQ(shown.pixelColor(c.frame.bottomRight() - QPoint(2, 2)), kBlue);
        EXPECT_EQ(shown.pixelColor(centre.x(), c.frame.bottom()), kBlue);
        // The bars beside or above and below the frame stay black.
        for (const QPoint bar : c.bars)
            EXPECT_EQ(shown.pixelColor(bar), kBlack);

        // A click in the middle of the screen is the middle of the frame.
        QPointF at;
        view.onMouseDown = [&](bool, double x, double y) { at = {x, y}; };
        QMouseEvent press(QEvent::MouseButtonPress,
                          QPointF(c.screen.width() / 2.0, c.screen.height() / 2.0), QPointF(),
                          Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(&view, &press);
        EXPECT_EQ(at, QPointF(320, 240));
    }
}

} // namespace
} // namespace zeltra
