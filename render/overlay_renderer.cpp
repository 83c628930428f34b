/*
 * Draws the background picture and the play overlays onto the back surface, from the chart, clock
 * and scores in the frame context. The background goes through a canvas that is composed again
 * only when BgaChanged is set; a poor picture overwrites that canvas and sets the flag as it ends,
 * so the normal picture returns. Gauges and judgements are centred on each side's bar line and cut
 * from the skin surface. The judgement code shares Blink and Stretch through the context: Blink is
 * set before the sides are drawn, while Stretch is reworked along the way.
 */
#include "render/overlay_renderer.h"

#include "chart/numbers.h"
#include "chart/units.h"
#include "engine/play_clock.h"
#include "render/bga_movies.h"
#include "render/sound_grid.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string_view>

namespace zeltra {

namespace {

constexpr int32_t kBgaSquare = 256;
constexpr int32_t kJudgeLifeMs = 1000;
constexpr int32_t kMessageLifeMs = 1000;
constexpr int32_t kJudgeFadeStartMs = 900;
constexpr int32_t kComboPopMs = 100;
constexpr int32_t kFGreatFrameMs = 50; // 20 frames per second
constexpr int32_t kWhite = 16777215;
constexpr int32_t kTimingGap = 2; // between FAST or SLOW and the judgement

int32_t Nearest(double value) {
    return ToWhole32Clamped(value);
}

// The loaded picture of a slot, null for an empty slot or an index outside the slots.
const Surface* Picture(const Chart& chart, int32_t slot, SurfaceRect& sourceRect) {
    // For a bad index sourceRect is left as it was, so callers must test the result before using
    // the rectangle.
    if (slot < 0 || slot >= kSlotCount)
        return nullptr;
    const BmpSlot& bmp = chart.Bmp[static_cast<size_t>(slot)];
    const SlotRect& r = bmp.SourceRect;
    sourceRect = {r.Left, r.Top, r.Right, r.Bottom};
    return static_cast<const Surface*>(bmp.Surface.get());
}

// Copies a picture's whole source rectangle into the 256-wide square, centred, top-aligned.
bool CopyCentred(Surface& canvas, const Chart& chart, int32_t slot, bool keyed) {
    SurfaceRect source;
    const Surface* picture = Picture(chart, slot, source);
    if (picture == nullptr)
        return false;
    // A picture 200 wide lands at x = 28. The result tells ComposeBga whether the copy took place.
    return canvas.BltFast((kBgaSquare - source.Width()) / 2, 0, picture, source, keyed);
}

void ShowCanvas(FrameContext& f) {
    const DisplayState& state = f.display.state;
    if (f.display.BackSurface)
        f.display.BackSurface->BltFast(state.BgaRect.X, state.BgaRect.Y, f.display.BgaCanvas.get(),
                                       state.CanvasRect, false);
}

// The lane key of a side's bar line, which also places its gauge and judgement.
int32_t BarLineKey(int side) {
    // Gives 10 for side 0 and 20 for side 1; both index LaneLayout.
    return 10 * (side + 1);
}

int32_t LaneX(const RectLayout& layout, int32_t key) {
    return layout.LaneLayout[static_cast<size_t>(key)].X;
}

int32_t LaneSpriteWidth(const RectLayout& layout, int32_t key) {
    const int32_t sprite = layout.LaneLayout[static_cast<size_t>(key)].ObjIndex;
    // A lane without a valid sprite counts as zero wide, so whatever is centred on it is centred
    // on the lane's x.
    if (sprite < 0 || sprite >= static_cast<int32_t>(layout.ObjSize.size()))
        return 0;
    return layout.ObjSize[static_cast<size_t>(sprite)].Width;
}

// Skin-font text: up to `maxChars` characters, `step` pixels apart.
void DrawGlyphs(FrameContext& f, std::string_view text, size_t maxChars, int32_t x, int32_t step,
                int32_t y) {
    Surface& back = *f.display.BackSurface;
    const Surface* skin = f.display.SkinSurface.get();
    const size_t count = std::min(text.size(), maxChars);
    for (size_t i = 0; i < count; ++i) {
        // Unsigned, so bytes from 128 up stay positive and the single upper bound is enough. A
        // character without a glyph is skipped but keeps its space, because x follows the index.
        const auto code = static_cast<unsigned char>(text[i]);
        if (code >= f.layout.GlyphSource.size())
            continue;
        back.BltFast(x + step * static_cast<int32_t>(i), y, skin, f.layout.GlyphSource[code], true);
    }
}

void DrawSideGauge(FrameContext& f, int side) {
    const PlayerScore& score = f.session.scores[static_cast<size_t>(side)];
    Surface& back = *f.display.BackSurface;
    const Surface* skin = f.display.SkinSurface.get();
    const RectLayout& layout = f.layout;
    const int32_t key = BarLineKey(side);
    // Centres a gauge 100 pixels wide on the bar line: with the lane at 200 and a sprite 140 wide,
    // gx is 220.
    const int32_t gx = LaneX(layout, key) + (LaneSpriteWidth(layout, key) - 100) / 2;
    const int32_t textY = f.H() - 38;
    const int32_t barY = f.H() - 50;

    GaugeTextCache& cache = f.gaugeText[static_cast<size_t>(side)];
    const int32_t rounded = Nearest(score.Gauge);
    // The text is formatted again only when the rounded gauge changes. A value of 7 gives "007%",
    // and the four characters drawn below have room for "100%".
    if (rounded != cache.rounded) {
        // Formatted from the rounded value, so the text always agrees with its cache key.
        char text[16];
        std::snprintf(text, sizeof text, "%03d%%", static_cast<int>(rounded));
        cache.text.assign(text);
        cache.rounded = rounded;
    }
    DrawGlyphs(f, cache.text, 4, gx, 5, textY);
    DrawGlyphs(f, score.JudgePointsText, 8, gx + 30, 4, textY);
    DrawGlyphs(f, score.PointsText, 7, gx + 70, 4, textY);

    back.BltFast(gx, barY, skin, layout.GaugeSource[1], true);

    const SurfaceRect fillSprite = layout.GaugeSource[0];
    // The random amount shortens only the filled part, so its end flickers from frame to frame
    // while the tip below stays at the true value.
    const int32_t jitter = Nearest(5 * f.random.Next());
    SurfaceRect fill = fillSprite;
    fill.Right = fill.Left + Nearest(static_cast<double>(score.GaugeShown) - jitter);
    back.BltFast(gx, barY, skin, fill, true);

    // The tip is the single column at the gauge's value, taken from the sprite at the same offset
    // as it is drawn: at 80, column 79 of the fill goes to gx + 79.
    const int32_t tipColumn = fillSprite.Left + Nearest(static_cast<double>(score.GaugeShown) - 1);
    const SurfaceRect tip{tipColumn, fillSprite.Top, tipColumn + 1, fillSprite.Bottom};
    back.BltFast(Nearest(gx + static_cast<double>(score.GaugeShown) - 1), barY, skin, tip, true);
}

// The frame of the FGREAT animation for `now`, -1 when there are no frames.
int32_t FGreatFrame(const RectLayout& layout, int32_t now) {
    // The smaller of the declared count and the frames really held, so the result is a valid index
    // even if the two disagree.
    const auto count = std::min<int64_t>(layout.FGreatFrameCount,
                                         static_cast<int64_t>(layout.FGreatFrames.size()));
    if (count <= 0)
        return -1;
    // Kept non-negative once the tick counter has wrapped.
    const int64_t frame = (now / kFGreatFrameMs) % count;
    // With 10 frames, a tick of 1230 gives 24 % 10 = 4. A tick of -130 gives -2, which becomes 8.
    return static_cast<int32_t>(frame < 0 ? frame + count : frame);
}

// FAST (timing < 0) or SLOW (> 0) just left of the judgement group, centred on the
// judgement's rows: the Rect file's picture, else the word in the skin font.
void DrawTiming(FrameContext& f, int32_t timing, int32_t right, int32_t row, int32_t height) {
    if (timing == 0)
        return;
    const TimingPicture which = timing < 0 ? TimingPicture::Fast : TimingPicture::Slow;
    const LayoutRect& picture = f.layout.TimingSource[static_cast<size_t>(which)];
    if (!picture.IsEmpty()) {
        f.display.BackSurface->BltFast(right - picture.Width(),
                                       row + (height - picture.Height()) / 2,
                                       f.display.SkinSurface.get(), picture, true);
        return;
    }
    constexpr int32_t kGlyphStep = 4, kGlyphHeight = 5;
    const std::string_view word = which == TimingPicture::Fast ? "FAST" : "SLOW";
    // The last glyph needs no gap after it: four letters at a step of 4 are 15 wide, which puts
    // the word's final column just before `right`.
    const int32_t width = kGlyphStep * static_cast<int32_t>(word.size()) - 1;
    DrawGlyphs(f, word, word.size(), right - width, kGlyphStep, row + (height - kGlyphHeight) / 2);
}

void DrawSideJudgement(FrameContext& f, int side, int32_t now, int32_t roundedPos) {
    // Both sides of a double-play chart show the one player's judgement and combo.
    const int32_t player = f.session.chart.SideOwner[static_cast<size_t>(side)] == 0 ? 0 : 1;
    PlayerScore& score = f.session.scores[static_cast<size_t>(player)];
    const PlayOptions& options = f.session.options;
    const RectLayout& layout = f.layout;
    const bool stretchOn = !options.DontStretch;

    // A small pulse of 2 pixels at the start of each measure. It stays in force unless the beat
    // pulse or the fade below replaces it.
    if (stretchOn)
        f.Stretch = roundedPos % kUnitsPerMeasure < 12 ? 2 : 0;
    const int32_t j = score.JudgeShown;
    // FGREAT shows steadily, other judgements only in frames where Blink is set, and -1 means
    // nothing to show.
    if (j > kFGreat || !(j == kFGreat || (j >= 0 && f.Blink)))
        return;
    const int32_t elapsed = TicksSince(now, score.JudgeTick);
    if (elapsed > kJudgeLifeMs) {
        // The score is the player's, so when one player owns both sides this ends the judgement on
        // both.
        score.JudgeShown = -1;
        return;
    }
    if (stretchOn) {
        if (elapsed > kJudgeFadeStartMs) {
            // In the last 100 ms the picture grows taller: 960 ms after the judgement it is
            // stretched by 20 pixels, at 1000 ms by 33.
            f.Stretch = (elapsed - kJudgeFadeStartMs) / 3;
        } else {
            const int32_t r = roundedPos % kUnitsPerBeat;
            // A pulse on the beat that shrinks as the beat moves on: 12 pixels at its first unit,
            // 6 at the fifth, and none of it from the ninth.
            if (r < 8)
                f.Stretch = Nearest(12 - 1.5 * r);
        }
    }

    const auto jk = static_cast<size_t>(j);
    const int32_t key = BarLineKey(side);
    // n is the index of the last digit, not their number: digits 0 to n are drawn, five at most.
    // With n = 2, a judgement 60 wide and digits 10 wide, the group is 90. An n of -1 leaves the
    // judgement alone in the centre.
    const int32_t n = std::min<int32_t>(score.ComboDigitCount, 4);
    const int32_t group = layout.JudgeWidth[jk] + (n + 1) * layout.DigitWidth;
    const int32_t base = LaneX(layout, key) + (LaneSpriteWidth(layout, key) - group) / 2;
    const int32_t row = options.Reverse ? 64 : f.H() - 64;
    SurfaceRect rect;
    if (stretchOn) {
        const int32_t m = roundedPos % kUnitsPerMeasure;
        const int32_t e = m < 8 ? m : 0; // widens during the first 8 units of each measure
        rect.Left = base - e;
        rect.Right = base + layout.JudgeWidth[jk] + e;
        // Half of the stretch goes above the row and the rest below, so the picture grows about
        // its middle.
        rect.Top = row - f.Stretch / 2;
        rect.Bottom = rect.Top + layout.JudgeHeight[jk] + f.Stretch;
    } else {
        rect.Left = base;
        rect.Right = base + layout.JudgeWidth[jk];
        rect.Top = row;
        rect.Bottom = row + layout.JudgeHeight[jk];
    }

    Surface& back = *f.display.BackSurface;
    const Surface* skin = f.display.SkinSurface.get();
    if (j == kFGreat) {
        const int32_t frame = FGreatFrame(layout, now);
        if (frame >= 0)
            back.Blt(rect, skin, layout.FGreatFrames[static_cast<size_t>(frame)], true);
    } else {
        back.Blt(rect, skin, layout.JudgeSource[jk], true);
    }
    // Placed from base rather than rect.Left, so the word stays still while the judgement widens.
    DrawTiming(f, score.TimingShown, base - kTimingGap, row, layout.JudgeHeight[jk]);

    if (n < 0)
        return;
    // Twice the pop on every tenth combo.
    const int32_t pop = score.ComboDigits[static_cast<size_t>(n)] == 0 ? 2 : 1;
    // Half a turn of the sine for every 24 units of the song, so the digits bob in time with the
    // music.
    const double phase = f.session.clock.CurrentPosition / 24 * 180;
    // Starts at the widened edge, so the digits move aside with the judgement instead of being
    // covered by it.
    int32_t left = rect.Right;
    for (int32_t d = 0; d <= n; ++d) {
        if (!stretchOn)
            f.Stretch = 0;
        else if (elapsed < kComboPopMs)
            f.Stretch = ((kComboPopMs - elapsed) / 5) * pop;
        // Spreads the digits over half a wave: three digits sit 60 degrees apart. The integer
        // division is exact for one to five digits. The last factor turns degrees into radians.
        const double angle = (phase + (180 / (n + 1)) * d) * 3.1415 / 180;
        SurfaceRect digitRect;
        digitRect.Left = left;
        digitRect.Right = left + layout.DigitWidth;
        digitRect.Top = Nearest(row - f.Stretch / 2 - 3 * std::sin(angle));
        digitRect.Bottom = digitRect.Top + layout.JudgeHeight[jk] + f.Stretch;
        const int16_t digit = score.ComboDigits[static_cast<size_t>(d)];
        // A value outside 0 to 9 draws nothing, but its column is still left free.
        if (digit >= 0 && digit <= 9)
            back.Blt(digitRect, skin, layout.DigitSource[static_cast<size_t>(digit)], true);
        left = digitRect.Right;
    }
}

} // namespace

void ComposeBga(FrameContext& f) {
    Surface* canvas = f.display.BgaCanvas.get();
    if (canvas == nullptr)
        return;
    const PlayClock& clock = f.session.clock;
    const DisplayState& state = f.display.state;
    canvas->ColorFill(state.CanvasRect, 0);
    // A picture that is not set (-1) does not count as a failure, so with neither set the black
    // canvas still passes through the final stretch.
    bool copied = true;
    if (clock.BgaBase != -1)
        copied = CopyCentred(*canvas, f.session.chart, clock.BgaBase, false) && copied;
    if (clock.BgaLayer != -1)
        copied = CopyCentred(*canvas, f.session.chart, clock.BgaLayer, true) && copied;
    // Enlarges the composed square within the same canvas, so it has to come after both copies. If
    // one of them failed, the canvas stays unscaled.
    if (copied)
        canvas->Blt(state.CanvasRect, canvas, state.BgaSrcRect, false);
}

void DrawBga(FrameContext& f) {
    if (!f.session.options.ShowBGA)
        return;
    AdvanceBgaMovies(f);
    PlayClock& clock = f.session.clock;
    if (clock.PoorShowing) {
        // The poor picture still shows in the frame that ends it.
        if (clock.CurrentPosition - f.session.judge.PoorStart > kUnitsPerMeasure) {
            clock.PoorShowing = false;
            // The canvas still holds the poor picture, so the next frame has to compose it anew. A
            // change that arrives while the poor picture shows also waits for that, since this
            // branch leaves the flag alone.
            f.session.flags.BgaChanged = true;
        }
        Surface* canvas = f.display.BgaCanvas.get();
        SurfaceRect source;
        const Surface* poor = Picture(f.session.chart, clock.BgaPoor, source);
        if (canvas == nullptr || poor == nullptr)
            return;
        const DisplayState& state = f.display.state;
        canvas->BltFast((kBgaSquare - source.Width()) / 2, 0, poor, source, false);
        canvas->Blt(state.CanvasRect, canvas, state.BgaSrcRect, false);
        ShowCanvas(f);
        return;
    }
    if (f.session.flags.BgaChanged) {
        ComposeBga(f);
        f.session.flags.BgaChanged = false;
    }
    ShowCanvas(f);
}

void DrawSoundUsage(FrameContext& f) {
    Surface* back = f.display.BackSurface.get();
    const Chart& chart = f.session.chart;
    const Surface* grid = f.display.SoundGrid(chart.SlotCount);
    if (!f.session.options.PolMode || back == nullptr || grid == nullptr)
        return;
    back->BltFast(0, 0, grid, {0, 0, kSoundGridSize, kSoundGridSize}, true);
    for (int slot = 0; slot < chart.SlotCount; ++slot) {
        const WavSlot& wav = chart.Wav[static_cast<size_t>(slot)];
        if (!wav.Buffer)
            continue;
        // A position of 0 is taken as not sounding, so such a slot keeps its plain grid cell.
        const int32_t played = f.sound.SoundPosition(slot);
        if (played == 0)
            continue;
        // Position over length gives the share played, 0.25 for 11025 of 44100; the cast keeps the
        // division from being a whole-number one.
        DrawSoundCell(*back, *grid, slot, chart.SlotCount, played / static_cast<double>(wav.Bytes));
    }
}

void DrawGauge(FrameContext& f) {
    const PlayOptions& options = f.session.options;
    if (!options.UserPlay || !options.ShowGauge || !f.display.BackSurface)
        return;
    const Chart& chart = f.session.chart;
    for (int side = 0; side < 2; ++side) {
        // A side played by the other side's player shows no gauge of its own.
        if (chart.HasNotes[static_cast<size_t>(side)] != kFalse &&
            chart.SideOwner[static_cast<size_t>(side)] == side)
            DrawSideGauge(f, side);
    }
}

void FormatDebugText(const FrameContext& f, std::string& out) {
    const PlayClock& clock = f.session.clock;
    const DisplayState& state = f.display.state;
    const double pos = clock.CurrentPosition;
    char text[256];
    // The sign is written apart from the zero-padded absolute value, so -12.5 reads "-00012.50"
    // and the digits keep their width on both sides of zero. Text beyond the buffer is cut off.
    std::snprintf(text, sizeof text, "%dfps/FSc: %s W:%d H:%d   %s%08.2ft p/s:%.7G BPM:%.7G z:%d",
                  static_cast<int>(clock.Fps), state.FullScreen ? "True" : "False",
                  static_cast<int>(state.DispWidth), static_cast<int>(state.DispHeight),
                  pos < 0 ? "-" : "", std::fabs(pos), clock.UnitsPerSecond, clock.Tempo,
                  static_cast<int>(ToWhole32Clamped(clock.BasePosition)));
    out.assign(text);
}

void DrawDebugText(FrameContext& f) {
    Surface* back = f.display.BackSurface.get();
    if (!f.session.options.DebugDisplay || back == nullptr)
        return;
    // Platform text drawing allocates anyway; this line is only drawn while debugging.
    std::string line;
    FormatDebugText(f, line);
    back->SetForeColor(0);
    back->SetFontBackColor(kWhite);
    back->SetFontTransparency(false);
    back->SetFont(f.display.font);
    back->DrawText(0, 0, line);
}

void DrawKeyMessage(FrameContext& f) {
    KeyMessage& message = f.message;
    if (!message.MessageShown)
        return;
    if (Surface* back = f.display.BackSurface.get()) {
        back->SetFontTransparency(false);
        back->DrawText(2, 2, message.MessageText);
    }
    // Tested after drawing, so the message still appears in the frame that ends it. It also
    // expires when there is no back surface.
    if (TicksSince(f.Now(), message.MessageTick) > kMessageLifeMs)
        message.MessageShown = false;
}

void DrawJudgement(FrameContext& f) {
    if (!f.session.options.UserPlay)
        return;
    const PlayClock& clock = f.session.clock;
    const int32_t roundedPos = Nearest(clock.CurrentPosition);
    // Full screen blinks on every other frame; a window follows the song instead, on for four
    // units in seven. The remainder keeps its sign in C++, so the >= 0 test keeps negative
    // positions off, apart from multiples of seven.
    f.Blink = f.display.state.FullScreen ? clock.FrameCount % 2 != 0
                                         : roundedPos % 7 >= 0 && roundedPos % 7 <= 3;
    if (!f.display.BackSurface)
        return;
    // Read once, so both sides judge age and animation by the same tick.
    const int32_t now = f.Now();
    for (int side = 0; side < 2; ++side) {
        if (f.session.chart.HasNotes[static_cast<size_t>(side)] != kFalse)
            DrawSideJudgement(f, side, now, roundedPos);
    }
}

} // namespace zeltra
