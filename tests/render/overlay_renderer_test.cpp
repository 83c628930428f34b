/*
 * Checks the overlays of a frame (gauge, judgement with combo and timing word, BGA, sound usage
 * grid and texts) pixel by pixel. OverlayRig builds a skin whose sprites are plain colour blocks
 * and a layout that points at them, so the colour found in the frame tells which sprite landed
 * where. A test sets scores, clock and options directly, clears the frame to kPaper, calls one
 * draw function and measures the result with Extent, DrawnRows or CountOf. Random values, time and
 * sound positions are set by hand, which makes flicker, animation and fades repeatable. Some draw
 * functions also change the session, for instance by ending a judgement, so the order of the steps
 * within a test matters.
 */
#include "render/overlay_renderer.h"

#include "engine/headless_ports.h"
#include "render/rgb_colour.h"
#include "tests/support/temp_dir.h"

#include <gtest/gtest.h>

#include <QImage>

#include <array>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

namespace zeltra {

// Readable rectangles in failure messages.
void PrintTo(const SurfaceRect& r, std::ostream* out) {
    *out << "(" << r.Left << ", " << r.Top << ", " << r.Right << ", " << r.Bottom << ")";
}

namespace {

constexpr int32_t kPaper = Rgb(9, 9, 9); // what the frame held before a step drew
constexpr int32_t kFill = Rgb(0, 200, 0);
// One column of the fill has a colour of its own, so that the tip drawn for a gauge of 22 can be
// told from the rest of the fill.
constexpr int32_t kFillColumn21 = Rgb(0, 200, 100);
constexpr int32_t kFrame = Rgb(200, 200, 0);
// Black is the transparent colour when sprites are drawn, so this column lets the paper show
// through.
constexpr int kFrameHole = 50; // a black column of the frame sprite
// Indexed by the kind of judgement, as in kJudgeColour[kGreat].
constexpr std::array<int32_t, 4> kJudgeColour{Rgb(255, 0, 0), Rgb(255, 0, 255), Rgb(0, 0, 255),
                                              Rgb(0, 255, 0)};
// The three shades differ by 1 in blue, which is enough because pixels are compared exactly.
constexpr std::array<int32_t, 3> kFGreatColour{Rgb(255, 255, 0), Rgb(255, 255, 1),
                                               Rgb(255, 255, 2)};
constexpr int32_t kLightBlue = Rgb(0, 128, 255); // the playing swatch of the sound grid
constexpr int32_t kFast = Rgb(255, 128, 0);
constexpr int32_t kSlow = Rgb(128, 0, 255);

// The character code is the green part, so a pixel names its character: 'S' is 83 and gives
// Rgb(100, 83, 50). Codes up to 126 fit into the byte.
constexpr int32_t Glyph(int code) {
    return Rgb(100, code, 50);
}
// Digit 9 gives 10 + 180 = 190 in red, still within a byte.
constexpr int32_t Digit(int digit) {
    return Rgb(10 + 20 * digit, 0, 200);
}

// Sprites of the test skin: judgements in a column at x 120, FGREAT frames below each other at
// x 150, the digits side by side at (120, 50); every sprite 20 (digits 6) x 10.
constexpr int kSpriteWidth = 20;
// The judgement's height is also the base to which pulses and combo pops add their rows.
constexpr int kSpriteHeight = 10;
constexpr int kDigitWidth = 6;

// Returns whatever the test has set, 0 to begin with, so that the gauge's flicker can be computed
// in advance.
class FixedRandom final : public RandomSource {
public:
    double Next() override { return value; }
    double value = 0;
};

// Answers with positions the test writes and ignores the playing calls. The slot indexes the array
// unchecked and must lie below kSlotCount.
class PlayPositions final : public EngineSound {
public:
    void StartSound(int, int32_t) override {}
    void StopSound(int) override {}
    void SetSoundPosition(int, int32_t) override {}
    int32_t SoundPosition(int slot) override { return positions[static_cast<size_t>(slot)]; }
    bool SetSoundFrequency(int, int32_t) override { return true; }
    std::array<int32_t, kSlotCount> positions{};
};

// Right and bottom are exclusive, as in all the rectangles here.
void Paint(Surface& surface, int left, int top, int right, int bottom, int32_t colour) {
    surface.ColorFill({left, top, right, bottom}, colour);
}

// The smallest rectangle holding every pixel of `colour`; empty when there is none.
SurfaceRect Extent(const Surface& surface, int32_t colour) {
    // Starts inside out, with the surface's size at the left and top and 0 at the right and
    // bottom. The first match then sets all four sides, and no match leaves it empty.
    SurfaceRect r{surface.width(), surface.height(), 0, 0};
    for (int y = 0; y < surface.height(); ++y)
        for (int x = 0; x < surface.width(); ++x)
            if (surface.Pixel(x, y) == colour)
                r = {std::min(r.Left, x), std::min(r.Top, y), std::max(r.Right, x + 1),
                     std::max(r.Bottom, y + 1)};
    // An empty result is turned into all zeros so that it compares equal to SurfaceRect{}.
    return r.IsEmpty() ? SurfaceRect{} : r;
}

// Top and bottom (exclusive) of what was drawn in column x.
std::pair<int, int> DrawnRows(const Surface& surface, int x) {
    // With nothing drawn both stay -1, which makes a height of 0.
    int top = -1, bottom = -1;
    for (int y = 0; y < surface.height(); ++y)
        if (surface.Pixel(x, y) != kPaper) {
            // The top is taken once while the bottom moves on with each drawn row, so a gap inside
            // the column is counted as part of the height.
            top = top < 0 ? y : top;
            bottom = y + 1;
        }
    return {top, bottom};
}

// The area's right and bottom are left out: {33, 17, 48, 32} covers 15 x 15 pixels.
int CountOf(const Surface& surface, int32_t colour, const SurfaceRect& area) {
    int n = 0;
    for (int y = area.Top; y < area.Bottom; ++y)
        for (int x = area.Left; x < area.Right; ++x)
            n += surface.Pixel(x, y) == colour;
    return n;
}

// Nothing was drawn since the frame was cleared.
bool Untouched(const Surface& surface) {
    // True when the count of paper pixels equals the whole area, so a single changed pixel makes
    // it false.
    return CountOf(surface, kPaper, surface.Bounds()) == surface.width() * surface.height();
}

// Shared ownership, because the chart's picture slots hold their surfaces that way.
std::shared_ptr<Surface> Picture(int width, int height, int32_t colour) {
    auto picture = std::make_shared<Surface>(width, height);
    picture->ColorFill(picture->Bounds(), colour);
    return picture;
}

// The common ground for the overlay tests: display with test skin, filled layout, a chart with
// notes on side 1 and user play on. The gauge and the judgement need these before they draw.
struct OverlayRig : ::testing::Test {
    OverlayRig() {
        display.CreateDisplay();
        display.CreateSurfaces();
        display.SkinSurface = MakeSkin();
        FillLayout();
        chart->HasNotes[0] = kTrue;
        options.UserPlay = true;
        ClearFrame();
    }

    // Paints the places that FillLayout and the glyph and gauge source functions point at. The two
    // have to agree: moving a block here without its rectangle there makes the tests look for the
    // wrong colour.
    static std::unique_ptr<Surface> MakeSkin() {
        auto skin = std::make_unique<Surface>(200, 140);
        Paint(*skin, 0, 102, 99, 111, kFill);
        // After the fill, since it recolours a column of it.
        Paint(*skin, 21, 102, 22, 111, kFillColumn21);
        Paint(*skin, 0, 112, 99, 121, kFrame);
        Paint(*skin, kFrameHole, 112, kFrameHole + 1, 121, 0);
        for (int c = 33; c <= 126; ++c) {
            // Codes 64 and 96 would come out at column -1, which is x = -3.
            if (c % 32 == 0)
                continue; // no cell for these codes
            // Cells of 3 x 5, 31 to a row. For '0', code 48, 48 % 32 = 16 gives x = 15 x 3 = 45,
            // and 48 / 32 = 1 gives y = 122, just below the frame sprite that ends at 121.
            const int x = (c % 32 - 1) * 3, y = 117 + 5 * (c / 32);
            Paint(*skin, x, y, x + 3, y + 5, Glyph(c));
        }
        for (int j = 0; j < 4; ++j)
            Paint(*skin, 120, 10 * j, 140, 10 * j + 10, kJudgeColour[size_t(j)]);
        for (int k = 0; k < 3; ++k)
            Paint(*skin, 150, 10 * k, 170, 10 * k + 10, kFGreatColour[size_t(k)]);
        for (int d = 0; d < 10; ++d)
            Paint(*skin, 120 + 6 * d, 50, 126 + 6 * d, 60, Digit(d));
        Paint(*skin, 170, 60, 182, 66, kFast);
        Paint(*skin, 170, 70, 182, 76, kSlow);
        return skin;
    }

    void FillLayout() {
        // Taken from the code under test rather than written out, so the glyph and gauge checks
        // cover these rectangles as well.
        FillGlyphSource(layout);
        FillGaugeSource(layout);
        // Side 1's bar line: x 40, 120 wide; side 2's: x 300, 140 wide.
        layout.LaneLayout[10] = {1, 40, 0};
        // The 120 is the width that gauge and judgement are centred in, and the 140 below does the
        // same for side 2.
        layout.ObjSize[1] = {-8, 120, 8};
        layout.LaneLayout[20] = {2, 300, 0};
        layout.ObjSize[2] = {-8, 140, 8};
        for (int j = 0; j < 4; ++j)
            layout.JudgeSource[size_t(j)] = {120, 10 * j, 140, 10 * j + 10};
        // Count and list are separate fields and have to be kept in step.
        layout.FGreatFrameCount = 3;
        for (int k = 0; k < 3; ++k)
            layout.FGreatFrames.push_back({150, 10 * k, 170, 10 * k + 10});
        layout.JudgeWidth.fill(kSpriteWidth);
        layout.JudgeHeight.fill(kSpriteHeight);
        for (int d = 0; d < 10; ++d)
            layout.DigitSource[size_t(d)] = {120 + 6 * d, 50, 126 + 6 * d, 60};
        layout.DigitWidth = kDigitWidth;
    }

    void ClearFrame() { back().ColorFill(back().Bounds(), kPaper); }
    // Looks the surface up on each call, because CreateSurfaces may replace it.
    Surface& back() { return *display.BackSurface; }
    PlayerScore& score(int side = 0) { return session.scores[size_t(side)]; }
    // Sets position and time independently. Pulses and blinking go by the position, ageing by the
    // time.
    void At(double pos, int32_t now) {
        session.clock.CurrentPosition = pos;
        clock.now = now;
    }
    // Sets a judgement as if it had been made at `tick`; how old it looks is the clock's time less
    // this tick.
    void Judge(int side, int32_t kind, int32_t tick, int32_t combo = 0) {
        score(side).JudgeShown = kind;
        score(side).JudgeTick = tick;
        score(side).Combo = combo;
        const std::string digits = std::to_string(combo);
        // Holds the index of the last digit, not the number of digits: combo 12 gives 1, combo 7
        // gives 0, and combo 0 gives -1 for no digits.
        score(side).ComboDigitCount = static_cast<int16_t>(combo > 0 ? digits.size() - 1 : -1);
        // The most significant digit comes first, and digits beyond the fifth are dropped.
        for (size_t d = 0; d < digits.size() && d < 5; ++d)
            score(side).ComboDigits[d] = static_cast<int16_t>(digits[d] - '0');
    }
    // Resizes the BGA area (the canvas follows it).
    void PlaceBga(BgaPlacement placement) {
        // The area takes effect when the surfaces are made again. That also renews the frame,
        // which therefore has to be cleared once more.
        display.state.BgaRect = placement;
        display.CreateSurfaces();
        ClearFrame();
    }
    void SetPicture(int slot, std::shared_ptr<Surface> picture) {
        // The size has to be read before the next statement moves the pointer away.
        chart->Bmp[size_t(slot)].SourceRect = {0, 0, picture->width(), picture->height()};
        chart->Bmp[size_t(slot)].Surface = std::move(picture);
    }

    // Declared ahead of the session and the display, which are built from it and must be destroyed
    // before it.
    std::unique_ptr<Chart> chart = std::make_unique<Chart>();
    PlayOptions options;
    Log log;
    ManualClock clock;
    ManualTimer timer;
    ScriptedEvents events{clock, timer, 1};
    RecordingSound recording{clock};
    HeadlessDisplay frames;
    HeadlessWindow window;
    CollectingScoreLog scoreLog;
    PlaySession session{
        *chart, options,
        EnginePorts{log, clock, clock, events, timer, recording, frames, window, scoreLog}};
    DisplayDevice display{log, *chart};
    RectLayout layout;
    PlayPositions sound;
    KeyMessage message;
    FixedRandom random;
    // What the draw functions receive. It also keeps state between frames, such as the gauge texts
    // and the blink flag that some tests read back.
    FrameContext f{session, display, layout, sound, message, random};
};

// ---- Gauge: side 1's gauge stands at gx = 40 + (120 - 100) \ 2 = 50.

constexpr int kGx = 50;
// Rows 442 for the texts and 430 for the bar, counted up from the bottom of the 480 rows shown.
constexpr int kTextY = 480 - 38;
constexpr int kBarY = 480 - 50;

// A random value and the fill width it leads to at gauge 22. For 0.5 the flicker is 2.5, which
// rounds to the even 2 and leaves 20; 0.3 gives 1.5, which also rounds to 2.
struct FillCase {
    double random;
    int width;
};

class GaugeFill : public OverlayRig, public ::testing::WithParamInterface<FillCase> {};

TEST_P(GaugeFill, DrawsTextsFrameFlickeringFillAndTip) {
    // Two separate values: the text is made from Gauge, the bar from GaugeShown.
    score().Gauge = 22;
    score().GaugeShown = 22;
    random.value = GetParam().random;
    DrawGauge(f);

    const std::string texts[] = {"022%", "00000jp", "000000p"};
    // Left edge and character pitch of each text. The sampled pixel, 1 right and 2 down, is the
    // middle of a 3 x 5 glyph.
    const int starts[] = {kGx, kGx + 30, kGx + 70}, steps[] = {5, 4, 4};
    for (int t = 0; t < 3; ++t)
        for (size_t i = 0; i < texts[t].size(); ++i)
            EXPECT_EQ(back().Pixel(starts[t] + steps[t] * int(i) + 1, kTextY + 2),
                      Glyph(texts[t][i]))
                << texts[t] << " character " << i;

    const int width = GetParam().width;
    const int y = kBarY + 4;
    // Goes over the bar and one column beyond it. The sprites are 99 wide, so column 99 stays
    // paper; the frame's black column 50 lets the paper through where no fill covers it.
    for (int x = 0; x < 100; ++x) {
        int32_t expected = x < width ? kFill : kFrame;
        if (x == 21)
            expected = kFillColumn21; // the tip, whatever the flicker
        else if (x == kFrameHole && x >= width)
            expected = kPaper;
        else if (x == 99)
            expected = kPaper;
        ASSERT_EQ(back().Pixel(kGx + x, y), expected) << "column " << x;
    }
    // The bar is 9 rows high, 430 to 438, and the rows right above and below stay clear.
    EXPECT_EQ(back().Pixel(kGx, kBarY - 1), kPaper);
    EXPECT_EQ(back().Pixel(kGx, kBarY + 9), kPaper);
    // The text is kept in the context together with the rounded gauge it was made for.
    EXPECT_EQ(f.gaugeText[0].text, "022%");
    EXPECT_EQ(f.gaugeText[0].rounded, 22);
}

// The flicker j = nearest(5 r), ties to even: the fill is nearest(22 - j) wide.
INSTANTIATE_TEST_SUITE_P(Overlay, GaugeFill,
                         ::testing::Values(FillCase{0.99, 17}, FillCase{0.0, 22}, FillCase{0.5, 20},
                                           FillCase{0.3, 20}, FillCase{0.1, 22}));

TEST_F(OverlayRig, GaugeTipFollowsTheShownGauge) {
    score().GaugeShown = 60.4f;
    // The largest flicker, 5, gives a fill of nearest(60.4 - 5) = 55 columns and opens a gap in
    // front of the tip.
    random.value = 0.99;
    DrawGauge(f);
    // Column nearest(59.4) = 59 of the fill at nearest(50 + 59.4) = 109, after a fill of 55.
    EXPECT_EQ(back().Pixel(kGx + 54, kBarY + 4), kFill);
    // Columns 55 to 58 show the frame; the tip stands alone at column 59.
    EXPECT_EQ(back().Pixel(kGx + 55, kBarY + 4), kFrame);
    EXPECT_EQ(back().Pixel(kGx + 59, kBarY + 4), kFill);
    EXPECT_EQ(back().Pixel(kGx + 60, kBarY + 4), kFrame);
}

TEST_F(OverlayRig, GaugeTextIsRemadeOnlyWhenTheRoundedGaugeChanges) {
    struct Step {
        float gauge;
        const char* shown;
    };
    // The kept number is 22 at first. 22.4 rounds to 22 and so does 22.5, a tie that goes to the
    // even side, so the stale text stays. 23.5 ties up to 24 and is the first to remake it; 0.4
    // rounds to the 0 already there.
    const Step steps[] = {{22.4f, "099%"}, {22.5f, "099%"}, {23.5f, "024%"},
                          {100, "100%"},   {0, "000%"},     {0.4f, "000%"}};
    score().Gauge = 22;
    DrawGauge(f);
    ASSERT_EQ(f.gaugeText[0].text, "022%");
    f.gaugeText[0].text = "099%"; // a stale text shows that nothing was remade
    for (const Step& step : steps) {
        score().Gauge = step.gauge;
        ClearFrame();
        DrawGauge(f);
        EXPECT_EQ(f.gaugeText[0].text, step.shown) << step.gauge;
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ(back().Pixel(kGx + 5 * i + 1, kTextY + 2), Glyph(step.shown[i]))
                << step.gauge;
    }
}

TEST_F(OverlayRig, OneGaugePerPlayer) {
    struct Case {
        bool side1Notes, side2Notes;
        // The index of the player whose score side 2 uses: 1 is the second player, 0 is side 1's
        // player on both sides.
        int32_t side2Owner;
        bool userPlay, showGauge;
        bool gauge1, gauge2;
    };
    const Case cases[] = {
        {true, true, 1, true, true, true, true},
        {true, true, 0, true, true, true, false}, // one player on both sides
        {false, true, 1, true, true, false, true},
        {true, true, 1, false, true, false, false},
        {true, true, 1, true, false, false, false},
    };
    // Side 2's lanes are 140 wide, so its gauge starts at 300 + 20 = 320.
    const int gx2 = 300 + (140 - 100) / 2;
    for (const Case& c : cases) {
        chart->HasNotes = {c.side1Notes ? kTrue : kFalse, c.side2Notes ? kTrue : kFalse};
        chart->SideOwner = {0, c.side2Owner};
        options.UserPlay = c.userPlay;
        options.ShowGauge = c.showGauge;
        ClearFrame();
        DrawGauge(f);
        // A drawn gauge shows its frame at column 60; without one the paper is still there.
        EXPECT_EQ(back().Pixel(kGx + 60, kBarY + 4) == kFrame, c.gauge1) << c.side2Owner;
        EXPECT_EQ(back().Pixel(gx2 + 60, kBarY + 4) == kFrame, c.gauge2) << c.side2Owner;
    }
}

// ---- Judgement: a sprite of 20 x 10 centred under side 1's lanes, at 40 + (120 - 20) \ 2.

TEST_F(OverlayRig, JudgementPlacement) {
    struct Case {
        int side;
        bool reverse, dontStretch;
        double pos;
        // The sprite's whole extent, so a stretch in height and a widening are both checked.
        SurfaceRect rect;
    };
    // Unstretched the sprite covers rows 416 to 426, and reversed it starts at 480 - 416 = 64. A
    // stretch is split between top and bottom: position 100 is 4 units into a beat of 48, so 6
    // rows are added and the sprite reaches from 413 to 429.
    const Case cases[] = {
        {0, false, true, 0, {90, 416, 110, 426}},
        {0, true, true, 0, {90, 64, 110, 74}},
        {1, false, true, 0, {360, 416, 380, 426}},
        {0, false, false, 31, {90, 416, 110, 426}},  // no pulse
        {0, false, false, 8, {90, 415, 110, 427}},   // the measure pulse's 2
        {0, false, false, 100, {90, 413, 110, 429}}, // beat pulse 12 - 1.5 x 4 = 6
        {0, true, false, 100, {90, 61, 110, 77}},
        {0, false, false, 49, {90, 411, 110, 431}},    // nearest(10.5) = 10
        {0, false, false, 196, {86, 413, 114, 429}},   // measure start widens by 4 each side
        {0, false, false, 197, {85, 414, 115, 428}},   // nearest(4.5) = 4, widened by 5
        {0, false, false, 196.6, {85, 414, 115, 428}}, // pos is rounded first
    };
    chart->HasNotes = {kTrue, kTrue};
    for (const Case& c : cases) {
        options.Reverse = c.reverse;
        options.DontStretch = c.dontStretch;
        Judge(0, kGreat, 1000);
        Judge(1, kGreat, 1000);
        // Switches the other side off after both were judged. Extent would otherwise span the
        // sprites of both sides.
        score(1 - c.side).JudgeShown = -1;
        At(c.pos, 1000);
        ClearFrame();
        DrawJudgement(f);
        EXPECT_EQ(Extent(back(), kJudgeColour[kGreat]), c.rect)
            << "side " << c.side << " pos " << c.pos;
    }
}

// One player on both sides: each side shows that player's judgement under its own lanes.
TEST_F(OverlayRig, BothSidesOfOnePlayerShowItsJudgement) {
    chart->HasNotes = {kTrue, kTrue};
    options.DontStretch = true;
    for (const int32_t owner : {1, 0}) {
        // With owner 1, side 2 looks at score 1, which has no judgement to show. With owner 0 it
        // looks at score 0, as side 1 does.
        chart->SideOwner = {0, owner};
        Judge(0, kGreat, 1000);
        score(1).JudgeShown = -1;
        At(0, 1000);
        ClearFrame();
        DrawJudgement(f);
        // Side 1's sprite at 90 to 110; with side 2's, the extent reaches 380.
        const SurfaceRect shown =
            owner == 0 ? SurfaceRect{90, 416, 380, 426} : SurfaceRect{90, 416, 110, 426};
        EXPECT_EQ(Extent(back(), kJudgeColour[kGreat]), shown)
            << "side 2 played by player " << owner + 1;
    }
}

// Side 1's group stands at 40 + (120 - g) \ 2 on row 416; FAST or SLOW ends 2 columns left of
// it, centred on the judgement's 10 rows. Without pictures the word is in the skin font.
TEST_F(OverlayRig, FastOrSlowStandsBesideTheJudgement) {
    struct Case {
        const char* name;
        // Negative for early, positive for late, 0 for neither word.
        int32_t timing;
        bool pictures;
        int32_t combo;
        SurfaceRect fast, slow; // the pictures drawn
        const char* word;       // the word drawn in the font, starting at wordX
        int wordX;
    };
    // The 12 x 6 picture ends at 90 - 2 = 88 and so starts at 76, on row 416 + (10 - 6) / 2 = 418.
    // With combo 12 the group is 32 wide and starts at 84, which moves the picture to 70. A word
    // of four glyphs at pitch 4 is 15 wide and starts at 88 - 15 = 73.
    const Case cases[] = {
        {"fast", -1, true, 0, {76, 418, 88, 424}, {}, "", 0},
        {"slow", 1, true, 0, {}, {76, 418, 88, 424}, "", 0},
        {"on time", 0, true, 0, {}, {}, "", 0},
        {"beside the combo's group", 1, true, 12, {}, {70, 418, 82, 424}, "", 0},
        {"fast in the font", -1, false, 0, {}, {}, "FAST", 73},
        {"slow in the font", 1, false, 0, {}, {}, "SLOW", 73},
    };
    for (const Case& c : cases) {
        // Empty rectangles mean that the skin has no timing pictures, which is what brings in the
        // font.
        layout.TimingSource = {};
        if (c.pictures)
            layout.TimingSource = {LayoutRect{170, 60, 182, 66}, LayoutRect{170, 70, 182, 76}};
        Judge(0, kGreat, 1000, c.combo);
        score().TimingShown = c.timing;
        // Position 31 has no pulse, and 31 % 7 = 3 lies in the lit part of the blinking, so GREAT
        // is drawn at its plain size.
        At(31, 1000);
        ClearFrame();
        DrawJudgement(f);
        EXPECT_EQ(Extent(back(), kFast), c.fast) << c.name;
        EXPECT_EQ(Extent(back(), kSlow), c.slow) << c.name;
        const std::string word = c.word;
        for (size_t i = 0; i < word.size(); ++i)
            EXPECT_EQ(back().Pixel(c.wordX + 4 * int(i) + 1, 420), Glyph(word[i]))
                << c.name << " character " << i;
        if (word.empty()) {
            // Both FAST and SLOW contain an S, so its absence rules out either word.
            EXPECT_EQ(Extent(back(), Glyph('S')), SurfaceRect{}) << c.name;
        }
    }
    // It goes off with the judgement it stands beside.
    At(33, 1000); // blinked off
    ClearFrame();
    DrawJudgement(f);
    EXPECT_TRUE(Untouched(back()));
}

TEST_F(OverlayRig, GreatBlinksWhileFGreatAlwaysShows) {
    for (const bool fullScreen : {false, true}) {
        display.state.FullScreen = fullScreen;
        for (int step = 0; step < 14; ++step) {
            const double pos = 700 + step; // 700 is a multiple of 7
            session.clock.FrameCount = step;
            // In a window the blinking goes by the position, 4 units lit and 3 dark; in full
            // screen every other frame is lit, whatever the position.
            const bool on = fullScreen ? step % 2 == 1 : step % 7 <= 3;
            for (const int32_t kind : {kGreat, kFGreat}) {
                Judge(0, kind, 1000);
                At(pos, 1000);
                ClearFrame();
                DrawJudgement(f);
                // The flag is set for both kinds, though only GREAT obeys it.
                EXPECT_EQ(f.Blink, on) << pos;
                const bool drawn = !Untouched(back());
                EXPECT_EQ(drawn, kind == kFGreat || on)
                    << "kind " << kind << " step " << step << " full screen " << fullScreen;
            }
        }
    }
}

TEST_F(OverlayRig, FGreatAnimatesAtTwentyFramesPerSecond) {
    struct Case {
        int32_t now;
        int frame;
    };
    // The frame follows from the clock itself and not from the age of the judgement: 10000 / 50 =
    // 200 and 200 % 3 = 2, so a fresh judgement can start in the middle of the animation. At 10050
    // the count is 201 and the frame 0.
    const Case cases[] = {{10000, 2}, {10049, 2}, {10050, 0}, {10100, 1}, {10150, 2}, {10999, 0}};
    for (const Case& c : cases) {
        Judge(0, kFGreat, 10000);
        At(31, c.now);
        ClearFrame();
        DrawJudgement(f);
        for (int k = 0; k < 3; ++k)
            EXPECT_EQ(Extent(back(), kFGreatColour[size_t(k)]).IsEmpty(), k != c.frame) << c.now;
    }
    // The judgement is still less than a second old here, so the missing frames are the one reason
    // that nothing is drawn.
    layout.FGreatFrameCount = 0;
    layout.FGreatFrames.clear();
    ClearFrame();
    DrawJudgement(f);
    EXPECT_TRUE(Untouched(back()));
}

TEST_F(OverlayRig, JudgementGoesOffAfterOneSecond) {
    struct Case {
        int32_t kind;
        double pos;
        int32_t now;
        bool drawn;
        int32_t shownAfter;
    };
    // Exactly 1000 ms still shows; 1001 is over and resets the score to -1. In the last case 4 % 7
    // = 4 is dark, and the expired judgement stays set until a lit frame looks at it.
    const Case cases[] = {
        {kFGreat, 31, 6000, true, kFGreat},
        {kFGreat, 31, 6001, false, -1},
        {kGreat, 31, 6001, false, -1},
        {kGreat, 4, 6001, false, kGreat}, // blinked off: not looked at in this frame
    };
    for (const Case& c : cases) {
        Judge(0, c.kind, 5000);
        At(c.pos, c.now);
        ClearFrame();
        DrawJudgement(f);
        const bool drawn = !Untouched(back());
        EXPECT_EQ(drawn, c.drawn) << c.now;
        EXPECT_EQ(score().JudgeShown, c.shownAfter) << c.now;
    }
}

TEST_F(OverlayRig, JudgementStretchesInItsLastHundredMilliseconds) {
    struct Case {
        int32_t elapsed;
        int stretch;
    };
    // The stretch is nearest((elapsed - 900) / 3): 903 gives 1, 960 gives 20, and 1000 gives 33.3,
    // so 33.
    const Case cases[] = {{900, 0}, {901, 0}, {903, 1}, {960, 20}, {999, 33}, {1000, 33}};
    for (const Case& c : cases) {
        Judge(0, kGreat, 5000);
        At(31, 5000 + c.elapsed);
        ClearFrame();
        DrawJudgement(f);
        // Whole-number division puts the odd row below: a stretch of 1 leaves the top at 416, and
        // 33 moves it up by 16 to 400.
        const int top = 416 - c.stretch / 2;
        EXPECT_EQ(Extent(back(), kJudgeColour[kGreat]),
                  (SurfaceRect{90, top, 110, top + kSpriteHeight + c.stretch}))
            << c.elapsed;
    }
}

// With a combo of two digits the group is 20 + 2 x 6 wide: the sprite at 84, the digits at 104
// and 110.
TEST_F(OverlayRig, ComboPopsTwiceAsHighOnEveryTenth) {
    struct Case {
        int32_t combo;
        int32_t elapsed;
        bool dontStretch;
        int height;
    };
    // The pop starts at 40 rows for a multiple of ten and at 20 otherwise, and shrinks evenly to 0
    // over 100 ms. At 50 ms half is left, and at 99 ms the remaining 0.4 rounds to 0.
    const Case cases[] = {
        {10, 0, false, 10 + 40},  {11, 0, false, 10 + 20},
        {10, 50, false, 10 + 20}, {11, 50, false, 10 + 10},
        {20, 99, false, 10 + 0},  {10, 100, false, 10}, // pulse of pos 31: 0
        {10, 0, true, 10},
    };
    for (const Case& c : cases) {
        options.DontStretch = c.dontStretch;
        Judge(0, kFGreat, 5000, c.combo);
        At(31, 5000 + c.elapsed);
        ClearFrame();
        DrawJudgement(f);
        // The first and last columns of both digits, so the pop is checked over their full width.
        for (const int x : {104, 109, 110, 115}) {
            const auto [top, bottom] = DrawnRows(back(), x);
            EXPECT_EQ(bottom - top, c.height) << "combo " << c.combo << " +" << c.elapsed;
        }
        // Column 116 is the first one past the second digit: the pop grows in height but not in
        // width.
        EXPECT_EQ(back().Pixel(116, DrawnRows(back(), 115).first), kPaper);
    }
    // The digits themselves, most significant first.
    Judge(0, kFGreat, 5000, 10);
    At(31, 5000);
    ClearFrame();
    DrawJudgement(f);
    EXPECT_EQ(Extent(back(), Digit(1)).Left, 104);
    EXPECT_EQ(Extent(back(), Digit(0)).Left, 110);
}

TEST_F(OverlayRig, ComboDigitsBobOneWavePerBeat) {
    struct Case {
        double pos;
        int top0, top1; // digit 1 is a quarter wave (180 \ 2 degrees) ahead
    };
    // The wave swings 3 rows and takes 48 units. A quarter of it, 12 units, lifts the first digit
    // from 416 to 413, and the second digit is already there at position 0.
    const Case cases[] = {{0, 416, 413}, {12, 413, 416}, {24, 416, 419}, {36, 419, 416}};
    // Takes out pulse and pop, so that the digits keep their 10 rows and the wave alone moves
    // them.
    options.DontStretch = true;
    for (const Case& c : cases) {
        Judge(0, kFGreat, 5000, 12);
        At(c.pos, 5000);
        ClearFrame();
        DrawJudgement(f);
        // Column 106 runs through the first digit, 104 to 109, and 112 through the second, 110 to
        // 115.
        EXPECT_EQ(DrawnRows(back(), 106), (std::pair<int, int>{c.top0, c.top0 + 10})) << c.pos;
        EXPECT_EQ(DrawnRows(back(), 112), (std::pair<int, int>{c.top1, c.top1 + 10})) << c.pos;
    }
}

TEST_F(OverlayRig, JudgementNeedsUserPlay) {
    options.UserPlay = false;
    // FGREAT does not blink, so an empty frame can't be due to a dark phase.
    Judge(0, kFGreat, 0);
    DrawJudgement(f);
    EXPECT_TRUE(Untouched(back()));
}

// ---- BGA

constexpr int32_t kBase = Rgb(10, 100, 10);
constexpr int32_t kLayer = Rgb(10, 10, 100);
constexpr int32_t kPoor = Rgb(100, 10, 10);
// Painted onto the canvas beforehand: where it survives, the canvas was neither cleared nor
// composed again.
constexpr int32_t kMarker = Rgb(50, 50, 50);

TEST_F(OverlayRig, PoorPictureShowsForOneMeasure) {
    PlaceBga({100, 20, 256, 256}); // the canvas is the square itself: no scaling
    SetPicture(5, Picture(64, 32, kPoor));
    session.clock.BgaPoor = 5;
    session.clock.PoorShowing = true;
    session.judge.PoorStart = 100;
    struct Step {
        double pos;
        bool showingAfter;
    };
    // The picture started at 100 and a measure is 192 units, so 292 is the last position that
    // keeps it and 292.5 ends it.
    for (const Step step : {Step{150, true}, Step{292, true}, Step{292.5, false}}) {
        session.clock.CurrentPosition = step.pos;
        // Reset for each step, so that a true flag afterwards comes from this call of DrawBga.
        session.flags.BgaChanged = false;
        ClearFrame();
        DrawBga(f);
        // The frame that ends it still shows it, and asks for a new composition.
        EXPECT_EQ(Extent(back(), kPoor), (SurfaceRect{100 + 96, 20, 100 + 160, 52})) << step.pos;
        EXPECT_EQ(back().Pixel(100, 20), 0) << "the canvas is copied opaque";
        EXPECT_EQ(session.clock.PoorShowing, step.showingAfter);
        EXPECT_EQ(session.flags.BgaChanged, !step.showingAfter);
    }
    ClearFrame();
    DrawBga(f); // composed afresh: no base, no layer, all black
    EXPECT_TRUE(Extent(back(), kPoor).IsEmpty());
    EXPECT_FALSE(session.flags.BgaChanged);
    EXPECT_EQ(Extent(back(), 0), (SurfaceRect{100, 20, 356, 276}));
}

TEST_F(OverlayRig, PoorPictureIsScaledInPlaceOverWhatTheCanvasHeld) {
    PlaceBga({0, 0, 512, 512});
    // Marks just the 256 x 256 square in the corner. The marker found at (511, 511) below shows
    // that the square was blown up to the whole canvas, together with what it held around the
    // picture.
    display.BgaCanvas->ColorFill({0, 0, 256, 256}, kMarker);
    SetPicture(5, Picture(64, 32, kPoor));
    session.clock.BgaPoor = 5;
    session.clock.PoorShowing = true;
    DrawBga(f);
    // In the square the 64 x 32 picture stands at 96 to 160, centred at the top; doubled this
    // becomes 192 to 320 and 64 rows.
    EXPECT_EQ(Extent(back(), kPoor), (SurfaceRect{192, 0, 320, 64}));
    EXPECT_EQ(back().Pixel(0, 500), kMarker);
    EXPECT_EQ(back().Pixel(511, 511), kMarker);
    // One column past the 512 wide area the frame is left as it was.
    EXPECT_EQ(back().Pixel(512, 0), kPaper);
}

TEST_F(OverlayRig, UnloadedPoorPictureDrawsNoBga) {
    session.clock.BgaPoor = 5;
    session.clock.PoorShowing = true;
    session.flags.BgaChanged = true;
    DrawBga(f);
    EXPECT_TRUE(Untouched(back()));
    // A request for a new composition must outlive a frame that draws no BGA, or the change would
    // be lost.
    EXPECT_TRUE(session.flags.BgaChanged);
}

TEST_F(OverlayRig, BgaIsComposedOnlyWhenChanged) {
    PlaceBga({100, 20, 256, 256});
    SetPicture(1, Picture(128, 64, kBase));
    session.clock.BgaBase = 1;
    // The base picture is set but no change is flagged, so DrawBga has to copy this marked canvas
    // as it is.
    display.BgaCanvas->ColorFill(display.BgaCanvas->Bounds(), kMarker);
    DrawBga(f);
    EXPECT_EQ(Extent(back(), kMarker), (SurfaceRect{100, 20, 356, 276}));
    EXPECT_TRUE(Extent(back(), kBase).IsEmpty());

    session.flags.BgaChanged = true;
    ClearFrame();
    DrawBga(f);
    EXPECT_FALSE(session.flags.BgaChanged);
    EXPECT_TRUE(Extent(back(), kMarker).IsEmpty());
    // 128 wide in a square of 256 leaves 64 columns on either side; the picture sits at the top
    // and is not centred in height.
    EXPECT_EQ(Extent(back(), kBase), (SurfaceRect{100 + 64, 20, 100 + 192, 84}));

    options.ShowBGA = false;
    ClearFrame();
    DrawBga(f);
    EXPECT_TRUE(Untouched(back()));
}

TEST_F(OverlayRig, ComposeLaysTheKeyedLayerOverTheBaseAndScales) {
    PlaceBga({0, 0, 512, 512});
    SetPicture(1, Picture(128, 64, kBase));
    auto layer = Picture(64, 64, kLayer);
    // Black is the transparent colour for the layer too, so the base has to show through here.
    layer->ColorFill({0, 0, 32, 64}, 0); // its left half is transparent
    SetPicture(2, layer);
    session.clock.BgaBase = 1;
    session.clock.BgaLayer = 2;
    ComposeBga(f);
    const Surface& canvas = *display.BgaCanvas;
    // In the square: base at 64..191 x 0..63, layer's right half at 128..159; then doubled.
    EXPECT_EQ(Extent(canvas, kLayer), (SurfaceRect{256, 0, 320, 128}));
    EXPECT_EQ(Extent(canvas, kBase), (SurfaceRect{128, 0, 384, 128}));
    // Halved, this is (100, 30) in the square: inside the layer's transparent half, with the base
    // beneath.
    EXPECT_EQ(canvas.Pixel(200, 60), kBase);
    // Halved, row 65 lies just below the base's 64 rows, where the cleared canvas is black.
    EXPECT_EQ(canvas.Pixel(200, 130), 0);
}

TEST_F(OverlayRig, ComposeLeavesTheScalingOutWhenAPictureIsMissing) {
    PlaceBga({0, 0, 512, 512});
    display.BgaCanvas->ColorFill(display.BgaCanvas->Bounds(), kMarker);
    SetPicture(2, Picture(64, 64, kLayer));
    session.clock.BgaBase = 7; // an empty slot
    session.clock.BgaLayer = 2;
    ComposeBga(f);
    // The layer stands at its place in the 256 square, not doubled to 192 and 320 as a finished
    // composition would have it.
    EXPECT_EQ(Extent(*display.BgaCanvas, kLayer), (SurfaceRect{96, 0, 160, 64}));
    // The canvas was cleared even though the composition stopped short of the scaling.
    EXPECT_TRUE(Extent(*display.BgaCanvas, kMarker).IsEmpty());
}

// Pictures as a chart's files hold them: one column red, the next blue.
std::string WriteStripes(const test::TempDir& dir, int width, int height) {
    QImage image(width, height, QImage::Format_RGB32);
    // Stripes one pixel wide make the method of scaling visible: dropping columns would leave pure
    // red or blue, while blending mixes them.
    for (int x = 0; x < width; ++x)
        for (int y = 0; y < height; ++y)
            image.setPixel(x, y, x % 2 ? qRgb(0, 0, 200) : qRgb(200, 0, 0));
    // The size is part of the name, so the files of several cases can share one folder.
    const std::string path =
        (dir.path() / (std::to_string(width) + "x" + std::to_string(height) + ".png")).string();
    EXPECT_TRUE(image.save(QString::fromStdString(path)));
    return path;
}

// What the BGA drew over the cleared frame: neither the frame's paper nor the canvas's black.
SurfaceRect DrawnExtent(const Surface& surface) {
    SurfaceRect r{surface.width(), surface.height(), 0, 0};
    for (int y = 0; y < surface.height(); ++y)
        for (int x = 0; x < surface.width(); ++x)
            if (const int32_t p = surface.Pixel(x, y); p != kPaper && p != 0)
                r = {std::min(r.Left, x), std::min(r.Top, y), std::max(r.Right, x + 1),
                     std::max(r.Bottom, y + 1)};
    return r.IsEmpty() ? SurfaceRect{} : r;
}

TEST_F(OverlayRig, PicturesLargerThanTheSquareAreFittedIntoItWhenLoaded) {
    PlaceBga({100, 20, 256, 256}); // the canvas is the square itself
    test::TempDir dir;
    // The larger side is brought to 256 and the other one cut to whole pixels: 400 x 0.256 = 102.4
    // gives 102 rows, 77 down, and 300 x 0.256 = 76.8 gives 76 columns, 90 across.
    const struct {
        int width, height;
        SurfaceRect shown; // in the frame
    } cases[] = {
        {1000, 1000, {100, 20, 356, 276}},
        {1000, 400, {100, 20 + 77, 356, 20 + 77 + 102}}, // 256 x 102, centred
        {300, 1000, {100 + 90, 20, 100 + 90 + 76, 276}}, // 76 x 256, centred
        {100, 50, {100 + 78, 20, 100 + 178, 70}},        // its own size, at the top as ever
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
        const LoadedPicture loaded =
            display.LoadPicture(WriteStripes(dir, c.width, c.height), false);
        ASSERT_NE(loaded.Surface, nullptr);
        SetPicture(1, std::static_pointer_cast<Surface>(loaded.Surface));
        session.clock.BgaBase = 1;
        // Without the flag DrawBga would show the composition of the case before.
        session.flags.BgaChanged = true;
        ClearFrame();
        DrawBga(f);
        EXPECT_EQ(DrawnExtent(back()), c.shown);
        const int midX = (c.shown.Left + c.shown.Right) / 2;
        const int midY = (c.shown.Top + c.shown.Bottom) / 2;
        const int32_t mid = back().Pixel(midX, midY);
        // Of the four cases this holds for 100 x 50 alone; the others have been scaled down.
        if (c.width <= 256) {
            // Not resampled: every column keeps its colour.
            for (int x = c.shown.Left; x < c.shown.Right; ++x)
                ASSERT_EQ(back().Pixel(x, midY),
                          (x - c.shown.Left) % 2 ? Rgb(0, 0, 200) : Rgb(200, 0, 0))
                    << x;
        } else {
            // Smoothly scaled: the columns blend rather than drop out.
            EXPECT_GT(mid & 0xFF, 40) << mid;
            // A pure stripe would have 0 in one of the two bytes tested, so both being above 40
            // takes a blend.
            EXPECT_GT((mid >> 16) & 0xFF, 40) << mid;
        }
    }
}

// ---- Sound usage: slot 0x12 is the cell of column 2, row 1, at (32, 16).

TEST_F(OverlayRig, PlayingSoundsFillTheirGridCells) {
    struct Case {
        int32_t played;
        int width; // nearest(played / 32 x 16)
    };
    // The width is played / 32 x 16 with ties to even: 17 gives 8.5 and so 8, while 19 gives 9.5
    // and so 10.
    const Case cases[] = {{8, 4}, {17, 8}, {19, 10}, {30, 15}};
    options.PolMode = true;
    // A sound without data will do, since the cell depends on a buffer being present, on Bytes and
    // on the position.
    chart->Wav[0x12].Buffer = std::make_shared<ChartSound>();
    chart->Wav[0x12].Bytes = 32;
    for (const Case& c : cases) {
        sound.positions[0x12] = c.played;
        sound.positions[0x13] = c.played; // no buffer: nothing
        ClearFrame();
        DrawSoundUsage(f);
        EXPECT_EQ(back().Pixel(100, 16), kLightBlue) << "the grid";
        // The swatch's first column is black, so the light blue starts at 33.
        EXPECT_EQ(Extent(back(), kLightBlue).IsEmpty(), false);
        // The black first column leaves one column less in light blue: 8 played bytes fill 4
        // columns, of which 3 x 15 pixels are counted.
        EXPECT_EQ(CountOf(back(), kLightBlue, {33, 17, 48, 32}), (c.width - 1) * 15) << c.played;
        EXPECT_EQ(CountOf(back(), kLightBlue, {49, 17, 63, 32}), 0);
    }
    // Position 0 counts as silent, so the grid stays and its cell is empty.
    sound.positions[0x12] = 0; // not playing
    ClearFrame();
    DrawSoundUsage(f);
    EXPECT_EQ(CountOf(back(), kLightBlue, {33, 17, 48, 32}), 0);

    options.PolMode = false;
    ClearFrame();
    DrawSoundUsage(f);
    EXPECT_TRUE(Untouched(back()));
}

TEST_F(OverlayRig, Base36ChartsShowEverySlotInA36By36Grid) {
    // Cells of 7 or 8 pixels: slot 37 (column 1, row 1) spans 7..14, slot 1295 248..256.
    options.PolMode = true;
    // More slots than the 16 x 16 grid can hold bring in the finer grid, where 36 x 36 = 1296
    // cells share the same 256 pixels.
    chart->SlotCount = kSlotCount;
    // Slot 37 is 1 x 36 + 1, the second cell of the second row; 1295 is 35 x 36 + 35, the last
    // cell of all.
    for (const int slot : {37, 1295}) {
        chart->Wav[static_cast<size_t>(slot)].Buffer = std::make_shared<ChartSound>();
        chart->Wav[static_cast<size_t>(slot)].Bytes = 64;
    }
    sound.positions[37] = 64;   // played to the end: the whole cell
    sound.positions[1295] = 32; // half: 4 of its 8 columns
    ClearFrame();
    DrawSoundUsage(f);
    EXPECT_EQ(back().Pixel(100, 42), kLightBlue) << "a thick line every sixth cell";
    EXPECT_EQ(CountOf(back(), kLightBlue, {8, 8, 14, 14}), 6 * 6);
    EXPECT_EQ(CountOf(back(), kLightBlue, {15, 8, 21, 14}), 0) << "slot 38 plays nothing";
    // Half of the 8 columns is 4, and the swatch's black first one leaves 3, over the 7 rows
    // inside the cell.
    EXPECT_EQ(CountOf(back(), kLightBlue, {249, 249, 256, 256}), 3 * 7);
}

// ---- Texts

TEST_F(OverlayRig, KeyMessageGoesOffAfterOneSecond) {
    // The text, its shown flag and the time it was set, from which its age is counted.
    message = {"HiSpeed x2", true, 5000};
    const int32_t blue = Rgb(0, 0, 255);
    const SurfaceRect area{0, 0, 300, 40};
    struct Step {
        int32_t now;
        bool drawn, shownAfter;
    };
    // At 6001 the age is 1001 ms: that frame still draws the text while clearing the flag, so the
    // text is gone one frame later.
    for (const Step step : {Step{5000, true, true}, Step{6000, true, true}, Step{6001, true, false},
                            Step{6002, false, false}}) {
        clock.now = step.now;
        ClearFrame();
        DrawKeyMessage(f);
        EXPECT_EQ(CountOf(back(), blue, area) > 0, step.drawn) << step.now;
        EXPECT_EQ(message.MessageShown, step.shownAfter) << step.now;
    }
}

TEST_F(OverlayRig, DebugLine) {
    struct Case {
        bool fullScreen;
        double pos;
        float unitsPerSecond, tempo;
        const char* line;
    };
    // The position is padded with zeros to five digits before the point, with the minus sign in
    // front, and longer numbers are not cut: 123456.789 gives 123456.79. Speed and tempo drop
    // trailing zeros, and the tempo stops at seven significant digits, 133.3333.
    const Case cases[] = {
        {false, 12.5, 300, 150, "60fps/FSc: False W:640 H:480   00012.50t p/s:300 BPM:150 z:7"},
        {true, 123456.789, 0.1f, 133.33333f,
         "60fps/FSc: True W:640 H:480   123456.79t p/s:0.1 BPM:133.3333 z:7"},
        {false, -3.25, 96.5f, 0, "60fps/FSc: False W:640 H:480   -00003.25t p/s:96.5 BPM:0 z:7"},
    };
    session.clock.Fps = 60;
    session.clock.BasePosition = 7;
    // Shared by all the cases on purpose of the check: each call must replace the text of the one
    // before and not append to it.
    std::string line;
    for (const Case& c : cases) {
        display.state.FullScreen = c.fullScreen;
        session.clock.CurrentPosition = c.pos;
        session.clock.UnitsPerSecond = c.unitsPerSecond;
        session.clock.Tempo = c.tempo;
        FormatDebugText(f, line);
        EXPECT_EQ(line, c.line);
    }
}

TEST_F(OverlayRig, DebugTextIsBlackOnWhiteAtTheCorner) {
    options.DebugDisplay = true;
    DrawDebugText(f);
    // The colours stay set on the surface after the drawing, which is how they can be read here.
    EXPECT_EQ(back().ForeColor(), 0);
    EXPECT_EQ(back().FontBackColor(), Rgb(255, 255, 255));
    EXPECT_FALSE(back().FontTransparency());
    // The corner pixel belongs to the text's opaque background, so it is white and not paper.
    EXPECT_EQ(back().Pixel(0, 0), Rgb(255, 255, 255));
    // A lower bound that shows there are letters without depending on their exact shapes.
    EXPECT_GT(CountOf(back(), 0, {0, 0, 300, 30}), 10);

    options.DebugDisplay = false;
    ClearFrame();
    DrawDebugText(f);
    EXPECT_EQ(back().Pixel(0, 0), kPaper);
}

} // namespace
} // namespace zeltra
