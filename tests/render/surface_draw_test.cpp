/*
 * Draws lines, boxes and text on small surfaces and compares the result pixel by pixel with
 * colours worked out in the test. Apart from the Unicode test, the cases start from Paper, a
 * surface filled with one background colour, so a pixel drawn where none belongs shows up as well
 * as a missing one. Colours, fill style, draw width and font are state of the surface and are set
 * before the draw call that uses them. Text needs a QGuiApplication, which a global test
 * environment provides before the first test runs.
 */
#include "render/surface.h"

#include "render/rgb_colour.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QFontMetrics>
#include <QGuiApplication>

#include <memory>
#include <string>

namespace zeltra {
namespace {

// Text needs a QGuiApplication; other suites of this binary may have made one already.
class GuiEnvironment final : public ::testing::Environment {
public:
    void SetUp() override {
        // Qt allows one application object per process, so app_ stays null when another suite made
        // one, and TearDown then leaves that object alone.
        if (QCoreApplication::instance() == nullptr)
            app_ = std::make_unique<QGuiApplication>(argc_, argv_);
    }
    void TearDown() override { app_.reset(); }

private:
    // QGuiApplication keeps hold of argc and argv, so they are members and must outlive app_;
    // being declared before it, they are destroyed after it.
    int argc_ = 1;
    char name_[16] = "render_tests";
    char* argv_[2] = {name_, nullptr};
    std::unique_ptr<QGuiApplication> app_;
};

// The initialiser does the work: it registers the environment before main runs the tests, and
// GoogleTest takes ownership of the object, so nothing here deletes it.
[[maybe_unused]] ::testing::Environment* const kGuiEnvironment =
    ::testing::AddGlobalTestEnvironment(new GuiEnvironment);

constexpr int32_t kPaper = Rgb(0, 0, 128);
constexpr int32_t kRed = Rgb(255, 0, 0);
constexpr int32_t kGreen = Rgb(0, 255, 0);
constexpr int32_t kWhite = Rgb(255, 255, 255);

Surface Paper(int width, int height) {
    Surface surface(width, height);
    surface.ColorFill(surface.Bounds(), kPaper);
    return surface;
}

bool Inside(int x, int y, const QRect& area) {
    return area.contains(x, y);
}

TEST(SurfaceDrawTest, LinesAreDrawWidthThickAndStopBeforeTheirEnd) {
    struct Case {
        std::string name;
        int width;
        QPoint from, to;
        QRect covered; // exactly these pixels take the fore colour
    };
    // A line of width 2 adds the pixel before the given coordinate: y = 5 covers rows 4 and 5. The
    // end is left out, so x from 2 to 12 covers the ten columns 2 to 11.
    const Case cases[] = {
        {"horizontal, width 1", 1, {2, 5}, {12, 5}, QRect(2, 5, 10, 1)},
        {"horizontal, width 2", 2, {2, 5}, {12, 5}, QRect(2, 4, 10, 2)},
        {"vertical, width 2", 2, {6, 1}, {6, 9}, QRect(5, 1, 2, 8)},
        {"vertical, width 1", 1, {6, 1}, {6, 9}, QRect(6, 1, 1, 8)},
    };
    for (const Case& c : cases) {
        Surface surface = Paper(16, 12);
        surface.SetForeColor(kRed);
        surface.SetDrawWidth(c.width);
        surface.DrawLine(c.from.x(), c.from.y(), c.to.x(), c.to.y());
        for (int y = 0; y < surface.height(); ++y)
            for (int x = 0; x < surface.width(); ++x)
                ASSERT_EQ(surface.Pixel(x, y), Inside(x, y, c.covered) ? kRed : kPaper)
                    << c.name << " at " << x << "," << y;
    }
}

// Box (2, 3) - (22, 19): columns 2 to 21, rows 3 to 18; the interior is what lies within.
TEST(SurfaceDrawTest, BoxesFillTheirInteriorByFillStyle) {
    const QRect box(2, 3, 20, 16);
    // One pixel comes off each side for the outline, which leaves columns 3 to 20 and rows 4 to
    // 17.
    const QRect interior = box.adjusted(1, 1, -1, -1);
    // The pattern is tied to the surface's coordinates, not to the box's corner. Each 8 by 8 tile
    // holds two diagonals of 8 pixels that share none, so 16 of its 64 pixels are lines.
    const auto hatched = [](int x, int y) {
        return x % 8 == y % 8 || x % 8 + y % 8 == 7; // a diagonal cross every 8 pixels
    };
    struct Case {
        int style;
        std::string name;
    };
    for (const Case& c : {Case{kFillSolid, "solid"}, Case{kFillNone, "none"},
                          Case{kFillDiagCross, "diagonal cross"}}) {
        Surface surface = Paper(30, 24);
        surface.SetForeColor(kRed);
        surface.SetFillColor(kGreen);
        surface.SetFillStyle(c.style);
        // The right and bottom passed are one past the last pixel, 22 and 19; QRect::right() would
        // give 21, so left plus width is used.
        surface.DrawBox(box.left(), box.top(), box.left() + box.width(), box.top() + box.height());
        int hatchPixels = 0, gapPixels = 0;
        for (int y = 0; y < surface.height(); ++y) {
            for (int x = 0; x < surface.width(); ++x) {
                int32_t expected = kPaper;
                if (interior.contains(x, y)) {
                    if (c.style == kFillSolid)
                        expected = kGreen;
                    if (c.style == kFillDiagCross)
                        expected = hatched(x, y) ? kGreen : kPaper;
                } else if (box.contains(x, y)) {
                    expected = kRed;
                }
                ASSERT_EQ(surface.Pixel(x, y), expected) << c.name << " at " << x << "," << y;
                if (interior.contains(x, y))
                    ++(expected == kGreen ? hatchPixels : gapPixels);
            }
        }
        if (c.style == kFillDiagCross) {
            EXPECT_GT(hatchPixels, 0);
            EXPECT_GT(gapPixels, hatchPixels); // the gaps outnumber the lines
        }
    }
    // Spot checks of the hatch, in surface coordinates.
    Surface surface = Paper(30, 24);
    surface.SetFillColor(kGreen);
    surface.SetFillStyle(kFillDiagCross);
    surface.DrawBox(2, 3, 22, 19);
    EXPECT_EQ(surface.Pixel(8, 8), kGreen);
    EXPECT_EQ(surface.Pixel(9, 14), kGreen);
    EXPECT_EQ(surface.Pixel(12, 11), kGreen); // 12 + 11 = 23 = 7 mod 8
    // 9 and 8 leave 1 and 0 modulo 8, which neither match nor add up to 7, so this is a gap; 16
    // and 11 leave 0 and 3, likewise.
    EXPECT_EQ(surface.Pixel(9, 8), kPaper);
    EXPECT_EQ(surface.Pixel(16, 11), kPaper);
}

TEST(SurfaceDrawTest, WideBoxOutlineIsDrawWidthThick) {
    Surface surface = Paper(30, 24);
    surface.SetForeColor(kRed);
    surface.SetDrawWidth(2);
    surface.DrawBox(4, 4, 20, 16);
    // Every column of the top edge between the corners is red on exactly two rows.
    for (int x = 6; x < 18; ++x) {
        // Columns 6 to 17 keep clear of the side edges, and stopping at row 10 keeps the bottom
        // edge out of the count.
        int red = 0;
        for (int y = 0; y < 10; ++y)
            red += surface.Pixel(x, y) == kRed;
        EXPECT_EQ(red, 2) << "column " << x;
    }
    EXPECT_EQ(surface.Pixel(10, 10), kPaper); // fill style none: interior untouched
}

struct TextCase {
    std::string name;
    bool transparent;
};

class SurfaceTextTest : public ::testing::TestWithParam<TextCase> {};

TEST_P(SurfaceTextTest, DrawsCrispForeColourPixelsInItsCell) {
    Surface surface = Paper(120, 40);
    QFont font;
    font.setPixelSize(14);
    surface.SetFont(font);
    surface.SetForeColor(kRed);
    surface.SetFontBackColor(kWhite);
    surface.SetFontTransparency(GetParam().transparent);
    ASSERT_TRUE(surface.DrawText(10, 8, "Wg0F"));

    // Measured against the surface's own image, so that the widths follow the resolution of the
    // device the text was drawn on.
    const QFontMetrics metrics(font, &surface.image());
    const QRect cell(10, 8, metrics.horizontalAdvance(QStringLiteral("Wg0F")), metrics.height());
    const int32_t background = GetParam().transparent ? kPaper : kWhite;
    int fore = 0, back = 0;
    for (int y = 0; y < surface.height(); ++y) {
        for (int x = 0; x < surface.width(); ++x) {
            const int32_t pixel = surface.Pixel(x, y);
            if (!cell.contains(x, y)) {
                ASSERT_EQ(pixel, kPaper) << "outside the cell at " << x << "," << y;
                continue;
            }
            // Antialiased text would leave blends of red and background here.
            ASSERT_TRUE(pixel == kRed || pixel == background) << "not crisp at " << x << "," << y;
            ++(pixel == kRed ? fore : back);
        }
    }
    // Without these counts a transparent draw that left the surface blank would pass the loop
    // above.
    EXPECT_GT(fore, 20);
    EXPECT_GT(back, fore);
    // The top-left corner of the cell is above the glyphs, so it shows the background.
    EXPECT_EQ(surface.Pixel(10, 8), background);
}

INSTANTIATE_TEST_SUITE_P(Background, SurfaceTextTest,
                         ::testing::Values(TextCase{"transparent", true},
                                           TextCase{"opaque", false}),
                         [](const auto& info) { return info.param.name; });

TEST(SurfaceDrawTest, UnicodeTextDrawsGlyphs) {
    Surface surface(60, 30);
    surface.SetForeColor(kWhite);
    ASSERT_TRUE(surface.DrawText(2, 2, "\xE6\x9B\xB2")); // a Japanese character
    int lit = 0;
    for (int y = 0; y < surface.height(); ++y)
        for (int x = 0; x < surface.width(); ++x)
            lit += surface.Pixel(x, y) == kWhite;
    EXPECT_GT(lit, 10);
}

} // namespace
} // namespace zeltra
