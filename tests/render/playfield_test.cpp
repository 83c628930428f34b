// Where notes, bar lines and guide lines land on the frame, with a skin whose sprites are plain
// coloured blocks so that the expected pixels are obvious.

#include "render/playfield.h"

#include "render/long_note_drawing.h"

#include "engine/headless_ports.h"
#include "render/rgb_colour.h"
#include "tests/support/chart_fixture.h"

#include <gtest/gtest.h>

namespace zeltra {
namespace {

const int32_t kNoteColour = Rgb(255, 255, 255);
const int32_t kBarColour = Rgb(0, 255, 0);
const int32_t kBodyColour = Rgb(0, 0, 255);
const int32_t kHeldColour = Rgb(255, 0, 0);
const int32_t kTailColour = Rgb(255, 255, 0);

class FixedRandom final : public RandomSource {
public:
    double Next() override { return 0; }
};

struct PlayfieldFixture : ::testing::Test {
    PlayfieldFixture() {
        display.CreateDisplay();
        display.CreateSurfaces();
        // Sprite 1: a 20 x 8 white note; sprite 2: a 100 x 2 green bar line.
        display.SkinSurface = std::make_unique<Surface>(128, 128);
        display.SkinSurface->ColorFill({0, 0, 20, 8}, kNoteColour);
        display.SkinSurface->ColorFill({0, 10, 100, 12}, kBarColour);
        layout.ObjSource[1] = {0, 0, 20, 8};
        layout.ObjSize[1] = {-8, 20, 8};
        layout.ObjSource[2] = {0, 10, 100, 12};
        layout.ObjSize[2] = {-2, 100, 2};
        layout.LaneLayout[11] = {1, 100, 0};
        layout.LaneLayout[21] = {1, 400, 0};
        layout.LaneLayout[10] = {2, 100, 0};
        layout.LaneLayout[20] = {2, 400, 0};
        // Long notes of white lanes: a blue body, a red held body and a 4-row yellow tail.
        display.SkinSurface->ColorFill({0, 20, 20, 24}, kBodyColour);
        display.SkinSurface->ColorFill({0, 30, 20, 34}, kHeldColour);
        display.SkinSurface->ColorFill({0, 40, 20, 44}, kTailColour);
        layout.LongNoteSource[0] = {{0, 20, 20, 24}, {0, 30, 20, 34}, {0, 40, 20, 44}};
    }

    void Load(const std::string& text) {
        ASSERT_EQ(chart.LoadText(text), 1);
        session = std::make_unique<PlaySession>(
            *chart.chart, options,
            EnginePorts{chart.log, clock, clock, events, timer, sound, quiet, window, scoreLog});
        context = std::make_unique<FrameContext>(
            FrameContext{*session, display, layout, sound, message, random});
    }
    // Puts the play position at `position` (before the chart's start too) and draws the
    // objects into a black frame.
    void DrawAt(double position) {
        session->clock.CurrentPosition = position;
        session->clock.NextObject = 0;
        display.BackSurface->ColorFill(display.BackSurface->Bounds(), 0);
        context->Stretch = 0;
        DrawObjects(*context, std::max(session->clock.NextObject - 20, 0));
    }
    int32_t Pixel(int x, int y) const { return display.BackSurface->Pixel(x, y); }
    // Rows of column x holding `colour`, as [first, last].
    std::pair<int, int> Rows(int x, int32_t colour) const {
        int first = -1, last = -1;
        for (int y = 0; y < display.BackSurface->height(); ++y)
            if (Pixel(x, y) == colour) {
                if (first < 0)
                    first = y;
                last = y;
            }
        return {first, last};
    }

    test::LoadedChart chart;
    PlayOptions options;
    ManualClock clock;
    ManualTimer timer;
    ScriptedEvents events{clock, timer, 1};
    RecordingSound sound{clock};
    HeadlessDisplay quiet;
    HeadlessWindow window;
    CollectingScoreLog scoreLog;
    DisplayDevice display{chart.log, *chart.chart};
    RectLayout layout;
    KeyMessage message;
    FixedRandom random;
    std::unique_ptr<PlaySession> session;
    std::unique_ptr<FrameContext> context;
};

TEST_F(PlayfieldFixture, ANoteOneMeasureAheadSitsOnRow288) {
    Load("#BPM 120\r\n#00111:01\r\n#00411:01\r\n");
    DrawAt(0);
    // Bottom edge at y = 480 - 192 = 288: the sprite covers rows 280 to 287.
    EXPECT_EQ(Rows(110, kNoteColour), (std::pair<int, int>{280, 287}));
    EXPECT_EQ(Rows(150, kBarColour).second, 479); // measure 0's bar line sits on the judgement line
}

TEST_F(PlayfieldFixture, DisplayModesMoveAndHideNotes) {
    struct Case {
        const char* name;
        bool PlayOptions::*mode;
        int32_t ahead;            // units between the play position and the note
        std::pair<int, int> rows; // where its 8 rows end up, {-1, -1} for hidden
    };
    const Case cases[] = {
        {"hidden: near the line", &PlayOptions::Hidden, 100, {-1, -1}},
        {"hidden: far enough", &PlayOptions::Hidden, 122, {350, 357}},
        {"sudden: near the line", &PlayOptions::Sudden, 122, {350, 357}},
        {"sudden: too far", &PlayOptions::Sudden, 125, {-1, -1}},
        {"stealth", &PlayOptions::Stealth, 122, {-1, -1}},
        {"reverse: due note at the top", &PlayOptions::Reverse, 0, {0, 7}},
        {"accel: 240 becomes 120", &PlayOptions::Accel, 240, {112, 119}},
        {"nazo: 240 stays", &PlayOptions::Nazo, 240, {232, 239}},
    };
    for (const Case& c : cases) {
        options = PlayOptions{};
        options.*c.mode = true;
        Load("#BPM 120\r\n#00111:01\r\n#00511:01\r\n");
        DrawAt(192 - c.ahead);
        EXPECT_EQ(Rows(110, kNoteColour), c.rows) << c.name;
    }
}

TEST_F(PlayfieldFixture, NazoNarrowsAndThePulseWidens) {
    options.Nazo = true;
    Load("#BPM 120\r\n#00111:01\r\n#00511:01\r\n");
    DrawAt(192 - 240);
    EXPECT_EQ(Pixel(105, 235), 0); // 6 columns narrower on the left
    EXPECT_EQ(Pixel(106, 235), kNoteColour);
    EXPECT_EQ(Pixel(113, 235), kNoteColour);
    EXPECT_EQ(Pixel(114, 235), 0);

    options = PlayOptions{};
    options.UserPlay = true;
    Load("#BPM 120\r\n#00111:01\r\n#00511:01\r\n");
    session->clock.CurrentPosition = 192 * 2 + 4; // early in a measure: the pulse is on
    ApplyMeasurePulse(*context);
    EXPECT_EQ(context->Stretch, 2);
    EXPECT_EQ(ItemRect(*context, 11, 300, context->Stretch), (SurfaceRect{98, 292, 122, 300}));
    session->clock.CurrentPosition = 192 * 2 + 12;
    ApplyMeasurePulse(*context);
    EXPECT_EQ(context->Stretch, 0);
}

TEST_F(PlayfieldFixture, OnlySidesWithNotesGetBarAndGuideLines) {
    options.ShowGlid = true;
    Load("#BPM 120\r\n#00121:01\r\n#00421:01\r\n"); // side 2 only
    DrawAt(0);
    DrawGuideLines(*context);
    EXPECT_EQ(Rows(150, kBarColour), (std::pair<int, int>{-1, -1}));
    EXPECT_NE(Rows(450, kBarColour).first, -1);
}

TEST_F(PlayfieldFixture, ANotePartlyAboveTheTopIsNotDrawn) {
    Load("#BPM 120\r\n#00111:01\r\n#00611:01\r\n");
    // The note at 192 with the play position 476 units before it: y = 4, top edge at -4.
    DrawAt(192 - 476);
    EXPECT_EQ(Rows(110, kNoteColour), (std::pair<int, int>{-1, -1}));
    DrawAt(192 - 472); // y = 8: exactly on screen
    EXPECT_EQ(Rows(110, kNoteColour), (std::pair<int, int>{0, 7}));
}

// A long note on lane 11 from 192 to 288 (one half measure): at position p its head is at
// y = 288 + p, its tail at 192 + p.
const char kLongNoteChart[] = "#BPM 120\r\n#00151:0101\r\n#00411:01\r\n";

TEST_F(PlayfieldFixture, ALongNoteBodyFollowsTheNotesRules) {
    struct Case {
        const char* name;
        bool PlayOptions::*mode; // nullptr: none
        double position;
        std::pair<int, int> body; // rows of the body's colour in the lane, {-1, -1} for none
        std::pair<int, int> tail;
    };
    const std::pair<int, int> none{-1, -1};
    const Case cases[] = {
        {"plain", nullptr, 0, {192, 287}, {188, 191}},
        {"head passed: from the line up", nullptr, 250, {442, 479}, {438, 441}},
        {"sudden cuts the far part", &PlayOptions::Sudden, 100, {356, 387}, none},
        {"hidden cuts the near part", &PlayOptions::Hidden, 100, {292, 359}, {288, 291}},
        {"stealth", &PlayOptions::Stealth, 100, none, none},
        {"reverse", &PlayOptions::Reverse, 100, {92, 187}, {188, 191}},
        {"accel moves both ends", &PlayOptions::Accel, 100, {178, 313}, {174, 177}},
        {"nazo: up to half height", &PlayOptions::Nazo, 0, {240, 245}, {246, 249}},
        {"wholly passed", nullptr, 300, none, none},
    };
    for (const Case& c : cases) {
        options = PlayOptions{};
        if (c.mode)
            options.*c.mode = true;
        Load(kLongNoteChart);
        ASSERT_EQ(chart.chart->LongNotes.size(), 1u);
        session->clock.CurrentPosition = c.position;
        display.BackSurface->ColorFill(display.BackSurface->Bounds(), 0);
        context->Stretch = 0;
        DrawLongNotes(*context);
        EXPECT_EQ(Rows(110, kBodyColour), c.body) << c.name;
        EXPECT_EQ(Rows(110, kTailColour), c.tail) << c.name;
    }
}

TEST_F(PlayfieldFixture, AHeldBodyIsLitAndAFileWithoutPicturesStretchesTheNote) {
    Load(kLongNoteChart);
    session->clock.CurrentPosition = 250;
    session->lanes.HeldLongNote[LaneIndex(11)] = 0;
    DrawLongNotes(*context);
    EXPECT_EQ(Rows(110, kHeldColour), (std::pair<int, int>{442, 479}));
    EXPECT_EQ(Rows(110, kBodyColour), (std::pair<int, int>{-1, -1}));

    layout.LongNoteSource = {};
    display.BackSurface->ColorFill(display.BackSurface->Bounds(), 0);
    session->clock.CurrentPosition = 0;
    DrawLongNotes(*context);
    EXPECT_EQ(Rows(110, kNoteColour), (std::pair<int, int>{192, 287}));
    EXPECT_EQ(Rows(110, kTailColour), (std::pair<int, int>{-1, -1}));
}

// Many notes on another lane push the long note's start far behind the frame's object scan.
TEST_F(PlayfieldFixture, ALongNoteStartedLongAgoIsDrawnWhileItsEndIsAhead) {
    std::string text = "#BPM 120\r\n#00151:01\r\n#01051:01\r\n";
    for (int m = 1; m < 10; ++m)
        text += "#00" + std::to_string(m) + "13:0101010101010101\r\n";
    Load(text);
    session->clock.CurrentPosition = 192 * 8;
    display.BackSurface->ColorFill(display.BackSurface->Bounds(), 0);
    DrawLongNotes(*context);
    EXPECT_EQ(Rows(110, kBodyColour), (std::pair<int, int>{96, 479}));
}

// With a visual offset the replay's cursor has passed presses that still stand above the line
// where the frame is drawn; a press beyond the drawn position stays out of sight.
TEST_F(PlayfieldFixture, RecordedPressesFollowTheDrawnPosition) {
    const int32_t kPressColour = Rgb(255, 0, 255);
    options.ShowRec = true;
    options.PlayRec = true;
    Load("#BPM 120\r\n#00111:01\r\n#00411:01\r\n");
    RecordState& record = session->record;
    for (const double at : {100.0, 150.0}) {
        ChartObject& press = record.RecordBuffer[static_cast<size_t>(record.RecordCount++)];
        press.Position = at;
        press.Channel = 11;
        press.MeasureOffset = kPressColour;
    }
    record.ReplayCursor = 2; // both replayed at 160
    session->clock.CurrentPosition = 160;
    for (const double drawn : {160.0, 140.0}) {
        context->drawnPosition = drawn;
        display.BackSurface->ColorFill(display.BackSurface->Bounds(), 0);
        DrawRecordedPresses(*context);
        // The press at 150 drawn from 140: its box ends on y = 480 - 10.
        EXPECT_EQ(Rows(100, kPressColour).second, drawn == 140 ? 469 : -1) << drawn;
    }
}

} // namespace
} // namespace zeltra
