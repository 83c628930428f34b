/*
 * Checks how a surface stores, copies and fills pixels by comparing whole pixel lists with
 * expected ones. FromPixels and PixelsOf turn a row-by-row list into a surface and back, so the
 * expected vectors read like small pictures. Rectangles are left, top, right, bottom, with right
 * and bottom excluded. Copies come in two forms, BltFast at the same size and Blt into a
 * destination rectangle; both refuse what does not fit, while ColorFill clips. Keyed copies leave
 * the destination as it is where the source is exactly black.
 */
#include "render/surface.h"

#include "render/rgb_colour.h"

#include <gtest/gtest.h>

#include <QPainter>

#include <string>
#include <vector>

namespace zeltra {
namespace {

constexpr int32_t kBlack = 0;
// One step away from the key colour, so a copy that treated very dark pixels as black would be
// caught.
constexpr int32_t kNearBlack = Rgb(1, 0, 0);
constexpr int32_t kPaper = Rgb(0, 0, 128); // destination colour that copies must not touch

// Sets pixel (x, y) from entry y * width + x by filling a one-pixel rectangle. The list must hold
// at least width * height entries, since the index is not checked.
Surface FromPixels(int width, int height, const std::vector<int32_t>& pixels) {
    Surface surface(width, height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            surface.ColorFill({x, y, x + 1, y + 1}, pixels[size_t(y * width + x)]);
    return surface;
}

std::vector<int32_t> PixelsOf(const Surface& surface) {
    std::vector<int32_t> pixels;
    for (int y = 0; y < surface.height(); ++y)
        for (int x = 0; x < surface.width(); ++x)
            pixels.push_back(surface.Pixel(x, y));
    return pixels;
}

Surface Paper(int width, int height) {
    Surface surface(width, height);
    surface.ColorFill(surface.Bounds(), kPaper);
    return surface;
}

// A 4 x 2 source whose pixels all differ: pixel i is Rgb(10 + i, 20 * i, 200).
Surface Distinct4x2() {
    std::vector<int32_t> pixels;
    for (int i = 0; i < 8; ++i)
        pixels.push_back(Rgb(10 + i, 20 * i, 200));
    return FromPixels(4, 2, pixels);
}

TEST(SurfaceTest, StartsBlackAndReadsBackColours) {
    Surface surface(3, 2);
    EXPECT_EQ(surface.width(), 3);
    EXPECT_EQ(surface.height(), 2);
    EXPECT_EQ(surface.image().format(), QImage::Format_RGB32);
    EXPECT_EQ(PixelsOf(surface), std::vector<int32_t>(6, kBlack));

    surface.ColorFill({1, 0, 2, 1}, Rgb(1, 2, 3));
    // Red sits in the lowest byte of a surface colour: 1 + 512 + 196608 = 197121. The QImage pixel
    // below holds the same colour with red above green and blue, and a full alpha byte.
    EXPECT_EQ(surface.Pixel(1, 0), 1 + 2 * 256 + 3 * 65536);
    EXPECT_EQ(surface.image().pixel(1, 0), 0xFF010203u);
    // Outside the surface the result is -1, which no colour can equal, as packed colours run from
    // 0 to 0xFFFFFF.
    EXPECT_EQ(surface.Pixel(3, 0), -1);
    EXPECT_EQ(surface.Pixel(0, -1), -1);
}

TEST(SurfaceTest, TakesAPictureAsOpaqueRgb) {
    QImage picture(2, 1, QImage::Format_ARGB32);
    picture.setPixel(0, 0, 0xFF102030u);
    picture.setPixel(1, 0, 0x00405060u); // fully transparent: its colour is kept
    Surface surface(picture);
    EXPECT_EQ(surface.image().format(), QImage::Format_RGB32);
    EXPECT_EQ(surface.Pixel(0, 0), Rgb(0x10, 0x20, 0x30));
    EXPECT_EQ(surface.Pixel(1, 0), Rgb(0x40, 0x50, 0x60));
    // The alpha byte is set to full rather than multiplied in, which would have turned this pixel
    // black.
    EXPECT_EQ(surface.image().pixel(1, 0), 0xFF405060u);
}

TEST(SurfaceTest, PainterCopiesAPictureInPixelForPixel) {
    QImage picture(2, 2, QImage::Format_RGB32);
    picture.fill(0xFF336699u);
    // Placed at (1, 1), this pixel must land at (2, 2) unchanged; a smoothed copy could mix it
    // with its neighbours.
    picture.setPixel(1, 1, 0xFF010000u);
    Surface surface = Paper(4, 3);
    surface.WithPainter([&](QPainter& painter) { painter.drawImage(1, 1, picture); });
    EXPECT_EQ(PixelsOf(surface),
              (std::vector<int32_t>{
                  kPaper, kPaper, kPaper, kPaper,                               //
                  kPaper, Rgb(0x33, 0x66, 0x99), Rgb(0x33, 0x66, 0x99), kPaper, //
                  kPaper, Rgb(0x33, 0x66, 0x99), kNearBlack, kPaper,            //
              }));
}

TEST(SurfaceTest, KeyedCopySkipsExactlyBlack) {
    const int32_t white = Rgb(255, 255, 255);
    const Surface source = FromPixels(4, 1, {kBlack, kNearBlack, Rgb(0, 0, 1), white});
    struct Case {
        bool keyed;
        std::vector<int32_t> expected;
    };
    // The copy starts at column 1 of a six-pixel row, so columns 0 and 5 stay paper in both cases.
    // With the key on, column 1 stays paper too, because its source pixel is black.
    const Case cases[] = {
        {true, {kPaper, kPaper, kNearBlack, Rgb(0, 0, 1), white, kPaper}},
        {false, {kPaper, kBlack, kNearBlack, Rgb(0, 0, 1), white, kPaper}},
    };
    for (const Case& c : cases) {
        Surface dest = Paper(6, 1);
        EXPECT_TRUE(dest.BltFast(1, 0, &source, source.Bounds(), c.keyed));
        EXPECT_EQ(PixelsOf(dest), c.expected) << "keyed " << c.keyed;
    }
}

TEST(SurfaceTest, PlainCopyTakesTheSourceRectangleOnly) {
    const Surface source = Distinct4x2();
    Surface dest = Paper(4, 3);
    // Source columns 1 and 2 of both rows land at columns 2 and 3 of rows 1 and 2, which ends
    // exactly at the destination's edges and so still fits.
    EXPECT_TRUE(dest.BltFast(2, 1, &source, {1, 0, 3, 2}, false));
    const auto s = [&](int x, int y) { return source.Pixel(x, y); };
    EXPECT_EQ(PixelsOf(dest), (std::vector<int32_t>{
                                  kPaper, kPaper, kPaper, kPaper,   //
                                  kPaper, kPaper, s(1, 0), s(2, 0), //
                                  kPaper, kPaper, s(1, 1), s(2, 1), //
                              }));
}

// Every copy that does not fit wholly draws nothing at all, keyed or plain, scaled or not.
TEST(SurfaceTest, CopiesThatDoNotFitDrawNothing) {
    const Surface source = Distinct4x2();
    const Surface empty;
    // Each row gives the same misfit to both calls: x and y place BltFast, and dstRect gives Blt a
    // matching rectangle.
    struct Case {
        std::string name;
        const Surface* source;
        SurfaceRect srcRect;
        int x, y;            // BltFast
        SurfaceRect dstRect; // Blt
    };
    const SurfaceRect whole{0, 0, 4, 2};
    // The destination is 10 by 6, so x = 7 plus 4 columns ends at 11 and y = 5 plus 2 rows at 7.
    // In the rows about the source the destination rectangle fits, so the refusal has to come from
    // the source.
    const Case cases[] = {
        {"partly beyond the right edge", &source, whole, 7, 0, {7, 0, 11, 2}},
        {"partly beyond the bottom edge", &source, whole, 0, 5, {0, 5, 4, 7}},
        {"partly beyond the left edge", &source, whole, -1, 0, {-1, 0, 3, 2}},
        {"partly beyond the top edge", &source, whole, 0, -1, {0, -1, 4, 1}},
        {"wholly outside", &source, whole, 20, 20, {20, 20, 24, 22}},
        {"null source", nullptr, whole, 0, 0, {0, 0, 4, 2}},
        {"source without pixels", &empty, {0, 0, 0, 0}, 0, 0, {0, 0, 4, 2}},
        {"empty source rectangle", &source, {1, 0, 1, 2}, 0, 0, {0, 0, 4, 2}},
        {"inverted source rectangle", &source, {3, 0, 1, 2}, 0, 0, {0, 0, 4, 2}},
        {"source rectangle left of the source", &source, {-1, 0, 2, 2}, 0, 0, {0, 0, 3, 2}},
        {"source rectangle below the source", &source, {0, 1, 4, 3}, 0, 0, {0, 0, 4, 2}},
        {"source rectangle right of the source", &source, {2, 0, 5, 2}, 0, 0, {0, 0, 3, 2}},
    };
    for (const Case& c : cases) {
        for (bool keyed : {false, true}) {
            Surface dest = Paper(10, 6);
            const std::vector<int32_t> before = PixelsOf(dest);
            EXPECT_FALSE(dest.BltFast(c.x, c.y, c.source, c.srcRect, keyed)) << c.name;
            EXPECT_FALSE(dest.Blt(c.dstRect, c.source, c.srcRect, keyed)) << c.name;
            EXPECT_EQ(PixelsOf(dest), before) << c.name << ", keyed " << keyed;
        }
    }
    Surface dest = Paper(10, 6);
    // BltFast takes its size from the source rectangle, so a bad destination rectangle is possible
    // for Blt alone.
    EXPECT_FALSE(dest.Blt({2, 2, 2, 4}, &source, whole, false)) << "empty destination";
    EXPECT_FALSE(dest.Blt({4, 2, 2, 4}, &source, whole, false)) << "inverted destination";
    EXPECT_EQ(PixelsOf(dest), std::vector<int32_t>(60, kPaper));
}

TEST(SurfaceTest, ScaledCopyTakesThePixelUnderEachCentre) {
    const Surface source = Distinct4x2();
    struct Case {
        std::string name;
        SurfaceRect dstRect;
        std::vector<int> expected; // source pixel index (y * 4 + x) per destination pixel
    };
    // Destination pixel d of n takes source pixel floor((d + 0.5) * size / n). Halving 4 columns
    // gives 1 and 3, and halving 2 rows gives row 1: indices 5 and 7. Six columns from 4 give 0,
    // 1, 1, 2, 3, 3, where a centre exactly on a border, as at d = 1, takes the later pixel.
    const Case cases[] = {
        {"2x up", {0, 0, 8, 4}, {0, 0, 1, 1, 2, 2, 3, 3, //
                                 0, 0, 1, 1, 2, 2, 3, 3, //
                                 4, 4, 5, 5, 6, 6, 7, 7, //
                                 4, 4, 5, 5, 6, 6, 7, 7}},
        {"half size", {0, 0, 2, 1}, {5, 7}},
        {"6 x 3, wider and taller by different factors",
         {0, 0, 6, 3},
         {0, 1, 1, 2, 3, 3, //
          4, 5, 5, 6, 7, 7, //
          4, 5, 5, 6, 7, 7}},
        {"same size", {0, 0, 4, 2}, {0, 1, 2, 3, 4, 5, 6, 7}},
        {"narrower, taller", {0, 0, 3, 4}, {0, 2, 3, 0, 2, 3, 4, 6, 7, 4, 6, 7}},
    };
    for (const Case& c : cases) {
        const int w = c.dstRect.Width(), h = c.dstRect.Height();
        std::vector<int32_t> expected;
        for (int i : c.expected)
            expected.push_back(source.Pixel(i % 4, i / 4));
        // No source pixel is black, so the key must change nothing.
        for (bool keyed : {false, true}) {
            Surface dest = Paper(w, h);
            EXPECT_TRUE(dest.Blt(c.dstRect, &source, source.Bounds(), keyed)) << c.name;
            EXPECT_EQ(PixelsOf(dest), expected) << c.name << ", keyed " << keyed;
        }
    }
}

TEST(SurfaceTest, ScaledCopyLandsInItsRectangleAndKeysOutBlack) {
    const int32_t red = Rgb(255, 0, 0);
    const Surface source = FromPixels(2, 1, {red, kBlack});
    Surface dest = Paper(6, 3);
    // Scaled by two both ways, each source pixel covers 2 by 2: red takes columns 1 and 2, and
    // black columns 3 and 4, which the key leaves as paper.
    EXPECT_TRUE(dest.Blt({1, 1, 5, 3}, &source, source.Bounds(), true));
    EXPECT_EQ(PixelsOf(dest), (std::vector<int32_t>{
                                  kPaper, kPaper, kPaper, kPaper, kPaper, kPaper, //
                                  kPaper, red, red, kPaper, kPaper, kPaper,       //
                                  kPaper, red, red, kPaper, kPaper, kPaper,       //
                              }));
    EXPECT_TRUE(dest.Blt({1, 1, 5, 3}, &source, source.Bounds(), false));
    EXPECT_EQ(dest.Pixel(3, 1), kBlack);
    EXPECT_EQ(dest.Pixel(4, 2), kBlack);
    EXPECT_EQ(dest.Pixel(5, 2), kPaper);
}

// The BGA canvas scales its own top-left square over itself; sprites may overlap themselves.
TEST(SurfaceTest, CopiesWithinOneSurfaceReadTheSourceAsItWasBefore) {
    const auto p = [](int i) { return Rgb(10 * i + 5, 0, 100); };
    Surface canvas = FromPixels(4, 4,
                                {p(0), p(1), 0, 0, //
                                 p(2), p(3), 0, 0, //
                                 0, 0, 0, 0,       //
                                 0, 0, 0, 0});
    // Writing in place from left to right would put p(0) in column 1 before that column is read
    // for columns 2 and 3, and p(1) would be lost.
    EXPECT_TRUE(canvas.Blt(canvas.Bounds(), &canvas, {0, 0, 2, 2}, false));
    EXPECT_EQ(PixelsOf(canvas), (std::vector<int32_t>{p(0), p(0), p(1), p(1), //
                                                      p(0), p(0), p(1), p(1), //
                                                      p(2), p(2), p(3), p(3), //
                                                      p(2), p(2), p(3), p(3)}));

    Surface strip = FromPixels(5, 1, {p(0), p(1), p(2), 0, p(4)});
    // Shifts right by one. The fourth source pixel is black, so the last pixel keeps p(4); copying
    // in place from the left would smear p(0) along the strip.
    EXPECT_TRUE(strip.BltFast(1, 0, &strip, {0, 0, 4, 1}, true));
    EXPECT_EQ(PixelsOf(strip), (std::vector<int32_t>{p(0), p(0), p(1), p(2), p(4)}));
    // Shifts left by one, the opposite overlap, where copying in place from the right would smear
    // p(4) instead.
    EXPECT_TRUE(strip.BltFast(0, 0, &strip, {1, 0, 5, 1}, false));
    EXPECT_EQ(PixelsOf(strip), (std::vector<int32_t>{p(0), p(1), p(2), p(4), p(4)}));
}

TEST(SurfaceTest, FillsAreClippedToTheSurface) {
    const int32_t green = Rgb(0, 255, 0);
    struct Case {
        std::string name;
        SurfaceRect rect;
        bool filled;
        std::vector<int32_t> expected;
    };
    const int32_t k = kPaper, g = green;
    // Clipping {-2, -5, 2, 1} leaves {0, 0, 2, 1}, two pixels, and {3, 1, 9, 9} leaves the single
    // pixel (3, 1). The call returns false when nothing is left to fill.
    const Case cases[] = {
        {"inside", {1, 0, 3, 1}, true, {k, g, g, k, k, k, k, k}},
        {"over the top-left corner", {-2, -5, 2, 1}, true, {g, g, k, k, k, k, k, k}},
        {"over the bottom-right corner", {3, 1, 9, 9}, true, {k, k, k, k, k, k, k, g}},
        {"larger than the surface", {-1, -1, 5, 3}, true, {g, g, g, g, g, g, g, g}},
        {"wholly outside", {4, 0, 6, 2}, false, {k, k, k, k, k, k, k, k}},
        {"empty", {1, 1, 1, 2}, false, {k, k, k, k, k, k, k, k}},
        {"inverted", {3, 0, 1, 2}, false, {k, k, k, k, k, k, k, k}},
    };
    for (const Case& c : cases) {
        Surface surface = Paper(4, 2);
        EXPECT_EQ(surface.ColorFill(c.rect, green), c.filled) << c.name;
        EXPECT_EQ(PixelsOf(surface), c.expected) << c.name;
    }
}

TEST(SurfaceTest, MovesItsPixelsAndState) {
    Surface first(2, 2);
    first.ColorFill({0, 0, 1, 1}, Rgb(9, 8, 7));
    first.SetColorKey(true);
    first.SetForeColor(Rgb(0, 0, 255));
    // The new surface must carry the key flag and fore colour along with the pixels; first is not
    // read again.
    Surface second = std::move(first);
    EXPECT_EQ(second.Pixel(0, 0), Rgb(9, 8, 7));
    EXPECT_TRUE(second.ColorKey());
    EXPECT_EQ(second.ForeColor(), Rgb(0, 0, 255));
}

} // namespace
} // namespace zeltra
