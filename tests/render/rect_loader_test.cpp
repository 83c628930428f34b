/*
 * Loads small rect files and checks what they leave in the layout tables, the display state, the
 * pre-drawn lane surface and the log. A test writes its text into a temporary folder, or names a
 * fixture in the source tree, and passes the path to LoadRect together with references to the
 * fixture's own objects. Those objects outlive a single load, so a second load in the same test
 * shows which tables start afresh and which keep their values. Which sides have notes must be set
 * before loading, because the lanes are drawn during the load.
 */
#include "render/rect_loader.h"

#include "render/rgb_colour.h"
#include "tests/support/temp_dir.h"

#include <QImage>

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

namespace zeltra {
namespace {

struct RectFixture : ::testing::Test {
    RectFixture() {
        log.AddSink(&sink);
        display.CreateDisplay();
        display.CreateSurfaces();
        // Only side 1 has notes unless a test changes it, and only lanes of a side with notes are
        // pre-drawn.
        chart->HasNotes = {kTrue, kFalse};
        // Drops whatever creating the display and surfaces logged, so that tests can compare the
        // whole list with the lines of one load.
        sink.lines.clear();
    }
    void Load(const std::string& name, const std::string& text) { LoadFile(dir.Write(name, text)); }
    void LoadFile(const std::string& path) {
        // The target is built anew for each load but refers to the same layout and display, so
        // results carry over from one call to the next.
        RectLoadTarget target{log, display, layout, *chart, [this] { ++fullScreens; }};
        LoadRect(target, path);
    }
    test::TempDir dir;
    Log log;
    CollectingLogSink sink;
    std::unique_ptr<Chart> chart = std::make_unique<Chart>();
    // Must stay below log and chart: members are built in declaration order, and this one is
    // constructed from both.
    DisplayDevice display{log, *chart};
    RectLayout layout;
    // Counts calls of the target's callback, which a #FUL record triggers.
    int fullScreens = 0;
};

TEST_F(RectFixture, ReadsEveryRecordKindInAnyCase) {
    Load("a.zxr", "comment line\r\n"
                  "#bga 10,20,300,200\r\n"
                  "#KEY11 3,100,1\r\n"
                  "#key16 4, 60 ,3\r\n"
                  "#OBJ03 0,0,20,10\r\n"
                  "#Obj04 20,0,40,6\r\n"
                  "#POOR 0,30,80,20\r\n"
                  "#BAD  0,50,80,20\r\n"
                  "#GOOD 0,70,80,20\r\n"
                  "#GREAT 0,90,80,20\r\n"
                  "#FGREAT 100,0,80,20,3\r\n"
                  "#NUM 200,0,12,16\r\n"
                  "#FUL\r\n"
                  "#XYZ ignored\r\n");
    EXPECT_EQ(display.state.BgaRect, (BgaPlacement{10, 20, 300, 200}));
    EXPECT_TRUE(layout.BgaRectSet);
    EXPECT_EQ(layout.LaneLayout[11], (LaneEntry{3, 100, 1}));
    // Blanks around a number are skipped: " 60 " is read as 60.
    EXPECT_EQ(layout.LaneLayout[16], (LaneEntry{4, 60, 3}));
    EXPECT_EQ(layout.ObjSource[3], (LayoutRect{0, 0, 20, 10}));
    // A record gives x, y, width and height, while a source holds left, top, right and bottom. The
    // size entry starts with the negated height, here -10, the offset from a note's bottom edge up
    // to its top.
    EXPECT_EQ(layout.ObjSize[3], (SpriteSize{-10, 20, 10}));
    EXPECT_EQ(layout.JudgeSource[2], (LayoutRect{0, 70, 80, 90}));
    EXPECT_EQ(layout.JudgeWidth[3], 80);
    EXPECT_EQ(layout.FGreatFrameCount, 3);
    ASSERT_EQ(layout.FGreatFrames.size(), 3u);
    // The fifth number is the frame count, and frames are stacked downwards: frame 2 starts at 0 +
    // 2 * 20 = 40 and ends at 60.
    EXPECT_EQ(layout.FGreatFrames[2], (LayoutRect{100, 40, 180, 60}));
    EXPECT_EQ(layout.JudgeWidth[4], 80);
    // Digits lie side by side, 12 wide from x = 200, so digit 9 spans 200 + 9 * 12 = 308 to 320.
    EXPECT_EQ(layout.DigitSource[9], (LayoutRect{308, 0, 320, 16}));
    EXPECT_EQ(layout.DigitWidth, 12);
    // No record in the text gives the glyph and gauge rectangles; the load fills them in by
    // itself.
    EXPECT_EQ(layout.GlyphSource['!'], (LayoutRect{0, 122, 3, 127}));
    EXPECT_EQ(layout.GlyphSource['A'], (LayoutRect{0, 127, 3, 132}));
    EXPECT_EQ(layout.GaugeSource[1], (LayoutRect{0, 112, 99, 121}));
    EXPECT_EQ(fullScreens, 1);
    EXPECT_EQ(sink.lines, (std::vector<std::string>{"LoadRect -----", "  Loading rectfile...",
                                                    "  Setting fonts...", "  Making VLine...",
                                                    "loadrect complete."}));
    EXPECT_FALSE(display.state.ModeSwitching);
}

// The digit ending the record's name counts from 1 and the table from 0, so #LNBODY1 fills entry
// 0. Body, held and tail are set independently, and a picture without a record stays empty.
TEST_F(RectFixture, LongNotePicturesPerLaneKindAndAFileWithoutThemHasNone) {
    Load("a.zxr", "#LNBODY1 0,60,23,4\r\n"
                  "#lnheld2 24,60,19,4\r\n"
                  "#LNTAIL3 44,70,41,6\r\n"
                  "#LNBODY7 0,0,9,9\r\n"); // no such lane kind
    EXPECT_EQ(layout.LongNoteSource[0], (LongNotePictures{{0, 60, 23, 64}, {}, {}}));
    EXPECT_EQ(layout.LongNoteSource[1], (LongNotePictures{{}, {24, 60, 43, 64}, {}}));
    EXPECT_EQ(layout.LongNoteSource[2], (LongNotePictures{{}, {}, {44, 70, 85, 76}}));
    // Another skin image: the pictures of the file before would point into the wrong one.
    Load("b.zxr", "#OBJ01 0,0,23,6\r\n");
    EXPECT_EQ(layout.LongNoteSource, (std::array<LongNotePictures, kLongNoteLaneKinds>{}));
}

TEST_F(RectFixture, FastAndSlowPicturesAndAFileWithoutThemHasNone) {
    Load("a.zxr", "#FAST 0,140,27,8\r\n"
                  "#slow 30,140,27,8\r\n");
    EXPECT_EQ(layout.TimingSource[0], (LayoutRect{0, 140, 27, 148}));
    EXPECT_EQ(layout.TimingSource[1], (LayoutRect{30, 140, 57, 148}));
    // Only the second picture is given this time, so the first must fall back to empty instead of
    // keeping the rectangle from a.zxr.
    Load("b.zxr", "#SLOW 1,2,3,4\r\n");
    EXPECT_EQ(layout.TimingSource[0], (LayoutRect{}));
    EXPECT_EQ(layout.TimingSource[1], (LayoutRect{1, 2, 4, 6}));
}

// The last digit decides, whichever side the first one names: 6 is the turntable and 7 has no
// kind, although its neighbours 16 and 18 do.
TEST(LongNoteLaneKind, ByTheLanesKey) {
    const std::pair<int32_t, LongNoteLaneKind> cases[] = {
        {11, LongNoteLaneKind::White},     {12, LongNoteLaneKind::Blue},
        {16, LongNoteLaneKind::Turntable}, {17, LongNoteLaneKind::None},
        {18, LongNoteLaneKind::Blue},      {29, LongNoteLaneKind::White},
        {26, LongNoteLaneKind::Turntable},
    };
    for (const auto& [channel, kind] : cases)
        EXPECT_EQ(LongNoteLaneKindOf(channel), kind) << channel;
}

TEST_F(RectFixture, AFileWithoutRecordsIsNamedInTheLog) {
    // A comment or an unknown record does not count as a record, but #FUL counts although it
    // carries no numbers. The last case also has no line end, and its record must still be read.
    const struct {
        std::string text;
        bool named;
    } cases[] = {
        {std::string(200, '\0'), true},  {"", true},
        {"comment\r\n#XYZ 1\r\n", true}, {"#FUL\r\n", false},
        {"#key11 1,10,0", false},
    };
    for (const auto& c : cases) {
        sink.lines.clear();
        Load("skin.zxr", c.text);
        const std::string line = "  Err: " + (dir.path() / "skin.zxr").string() +
                                 " holds no Rect record that could "
                                 "be read.";
        EXPECT_EQ(std::count(sink.lines.begin(), sink.lines.end(), line), c.named ? 1 : 0)
            << c.text.substr(0, 12);
        // The error line is only a notice: the load still runs to its end.
        EXPECT_EQ(sink.lines.back(), "loadrect complete.");
    }
}

TEST_F(RectFixture, LineFeedOnlyFilesAreReadLineByLine) {
    Load("lf.zxr", "#KEY11 1,10,0\n#KEY12 2,30,0\n#OBJ01 0,0,5,5\n");
    EXPECT_EQ(layout.LaneLayout[12].X, 30);
    EXPECT_EQ(layout.ObjSize[1].Height, 5);
}

TEST_F(RectFixture, TablesKeepOrResetAsTheyShould) {
    Load("a.zxr", "#BGA 10,20,300,200\r\n#NUM 200,0,12,16\r\n#KEY11 3,100,1\r\n"
                  "#OBJ03 0,0,20,10\r\n");
    Load("b.zxr", "#KEY12 3,50,0\r\n#BGA x,y,400,z\r\n");
    // Lanes and sprite sources start afresh; the digits stay; a BGA field that is not a
    // number leaves its value.
    EXPECT_EQ(layout.LaneLayout[11], LaneEntry{});
    // The source rectangle is cleared while the size of the same sprite survives, so an old size
    // can stand beside an empty source.
    EXPECT_EQ(layout.ObjSource[3], LayoutRect{});
    EXPECT_EQ(layout.ObjSize[3].Height, 10);
    EXPECT_EQ(layout.DigitWidth, 12);
    EXPECT_EQ(display.state.BgaRect, (BgaPlacement{10, 20, 400, 200}));
    Load("c.zxr", "#KEY11 3,100,1\r\n");
    // The flag tells whether the latest file had a #BGA record; the rectangle itself outlives a
    // file without one.
    EXPECT_FALSE(layout.BgaRectSet);
    EXPECT_EQ(display.state.BgaRect.Width, 400);

    sink.lines.clear();
    RectLoadTarget target{log, display, layout, *chart, {}};
    LoadRect(target, (dir.path() / "none.zxr").string());
    // A missing file ends the load before any table is reset, so lane 11 keeps its X of 100 from
    // c.zxr. This line names the file without its folder.
    EXPECT_EQ(sink.lines, (std::vector<std::string>{"LoadRect -----", "Err[not exist] :none.zxr"}));
    EXPECT_EQ(layout.LaneLayout[11].X, 100);
}

TEST_F(RectFixture, LanesArePreDrawnOnlyForSidesWithNotes) {
    Load("lanes.zxr", "#OBJ01 0,0,20,8\r\n"
                      "#KEY11 1,100,3\r\n" // hatched, with the red mark at the bottom
                      "#KEY12 1,200,1\r\n" // a grey line left of the lane
                      "#KEY13 1,300,2\r\n" // a grey line at its right edge
                      "#KEY21 1,400,1\r\n" // side 2 has no notes
    );
    const Surface& v = *display.VLineSurface;
    EXPECT_EQ(v.width(), 640);
    EXPECT_EQ(v.height(), 480);
    const int32_t grey = Rgb(128, 128, 128);
    // Lane lines depend on the sprite width of 20: lane 12 starts at 200 and has its line just
    // outside at 199, while lane 13 covers 300 to 319 and has its line on the last column.
    EXPECT_EQ(v.Pixel(199, 240), grey);
    EXPECT_EQ(v.Pixel(319, 240), grey);
    // Lane 21 has the same style as lane 12 and would put a grey line here if side 2 had notes.
    EXPECT_EQ(v.Pixel(399, 240), 0);
    EXPECT_EQ(v.Pixel(100, 240), grey);           // the hatched box's outline
    EXPECT_EQ(v.Pixel(105, 476), Rgb(255, 0, 0)); // the red mark, 8 rows high
    EXPECT_NE(v.Pixel(105, 470), Rgb(255, 0, 0));
}

TEST_F(RectFixture, SkinImageComesFromTheRectFilesFolder) {
    QImage skin(64, 32, QImage::Format_RGB32);
    skin.fill(QColor(0, 200, 0));
    // The folder has to exist first, since saving an image does not create it.
    std::filesystem::create_directories(dir.path() / "sub");
    ASSERT_TRUE(skin.save(QString::fromStdString((dir.path() / "sub" / "skin.bmp").string())));
    Load("sub/r.zxr", "#FILE skin.bmp\r\n");
    ASSERT_NE(display.SkinSurface, nullptr);
    EXPECT_EQ(display.SkinSurface->width(), 64);
    Load("sub/r2.zxr", "#FILE missing.bmp\r\n");
    ASSERT_NE(display.SkinSurface, nullptr); // kept
}

// The default layout with one sprite's width or height far out of range: the number is held at
// the limit, so that the sprites and lanes built from it stay within 32-bit arithmetic.
TEST_F(RectFixture, NumbersOutOfRangeAreClampedWithALogLine) {
    constexpr int32_t kLimit = kRectNumberLimit;
    struct Case {
        const char* file;
        const char* record;
        SpriteSize size;
        LayoutRect source;
    };
    // In the first case the right edge, 24 plus the limit, is held at the limit as well. In the
    // second the height becomes -kLimit, and its negation, the top offset, is kLimit; a limit with
    // equal reach both ways keeps that negation in range.
    const Case cases[] = {
        {"width-overflow.zxr", "#OBJ02 24,0,99999999999,6", {-6, kLimit, 6}, {24, 0, kLimit, 6}},
        {"height-negation.zxr",
         "#OBJ02 24,0,19,-99999999999",
         {kLimit, 19, -kLimit},
         {24, 0, 43, -kLimit}},
    };
    // With notes on both sides the lanes of both are drawn, so the oversized sprite goes through
    // all the lane arithmetic.
    chart->HasNotes = {kTrue, kTrue};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        sink.lines.clear();
        LoadFile(std::string(ZELTRA_SOURCE_DIR "/tests/fixtures/rect/") + c.file);
        EXPECT_EQ(layout.ObjSize[2], c.size);
        EXPECT_EQ(layout.ObjSource[2], c.source);
        EXPECT_EQ(layout.ObjSize[1], (SpriteSize{-6, 23, 6})); // the rest of the file applies
        const std::string logged = std::string("  Err: number out of range, clamped: ") + c.record;
        // One line per record, quoting it as written, even where more than one stored value ends
        // at the limit.
        EXPECT_EQ(std::count(sink.lines.begin(), sink.lines.end(), logged), 1);
        EXPECT_EQ(sink.lines.back(), "loadrect complete.");
    }
    // The wide blue keys' hatched lanes (side 1's last at x 146) reach the frame's right edge,
    // red mark included.
    chart->HasNotes = {kTrue, kFalse};
    LoadFile(ZELTRA_SOURCE_DIR "/tests/fixtures/rect/width-overflow.zxr");
    EXPECT_EQ(display.VLineSurface->Pixel(400, 477), Rgb(255, 0, 0));
    EXPECT_EQ(display.VLineSurface->Pixel(639, 477), Rgb(255, 0, 0));
}

} // namespace
} // namespace zeltra
