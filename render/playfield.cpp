/*
 * Places and draws what scrolls in a frame. ScreenY turns a chart position into a y, PlaceItem
 * hides or moves it by the display modes, and ItemRect builds the rectangle that is blitted or
 * outlined on BackSurface. The steps share f.Stretch: ApplyMeasurePulse sets it and Nazo
 * overwrites it item by item, so the pulse has to run before the items that show it. The object
 * and press loops stop at the first position at or beyond TopPosition, so both lists must be in
 * ascending order.
 */
#include "render/playfield.h"

#include "chart/numbers.h"
#include "chart/units.h"

#include <algorithm>

namespace zeltra {

namespace {

double Pos(const FrameContext& f) {
    return f.DrawnPos();
}
float HiSpeed(const FrameContext& f) {
    return f.session.options.HiSpeed;
}

void DrawSprite(FrameContext& f, int key, const SurfaceRect& rect) {
    f.display.BackSurface->Blt(rect, f.display.SkinSurface.get(),
                               f.layout.ObjSource[SpriteOf(f, key)], true);
}

// Display-mode steps 2 to 5 for a sprite of lane key `key` at y.
void DrawAt(FrameContext& f, int key, int32_t y, bool note, bool useStretch = true) {
    if (!PlaceItem(f, y, note))
        return;
    DrawSprite(f, key, ItemRect(f, key, y, useStretch ? f.Stretch : 0));
}

} // namespace

// The mask keeps every key, even a negative one, inside the 256 entries: key 267 reads entry 11.
const LaneEntry& Lane(const FrameContext& f, int key) {
    return f.layout.LaneLayout[static_cast<size_t>(key & 0xFF)];
}

size_t SpriteOf(const FrameContext& f, int key) {
    return static_cast<size_t>(Lane(f, key).ObjIndex & 0xFF);
}

// ScreenY solved for y = 0: with H 480 and HiSpeed 2 the top lies 240 units ahead of play.
float TopPosition(const FrameContext& f) {
    return static_cast<float>(f.H() / HiSpeed(f) + Pos(f));
}

int32_t ScreenY(const FrameContext& f, double position) {
    return ToWhole32Clamped(f.H() + (Pos(f) - position) * HiSpeed(f));
}

bool PlaceItem(FrameContext& f, int32_t& y, bool note) {
    const PlayOptions& o = f.session.options;
    const int32_t h = f.H();
    if (note) {
        if (o.Stealth)
            return false;
        // h - y is the height above the judgement line, before Accel and Nazo move y. With H 480,
        // Hidden drops y above 360 and Sudden drops y below 356.
        if (o.Hidden && h - y < 120)
            return false;
        if (o.Sudden && h - y > 124)
            return false;
    }
    ApplyAccel(f, y);
    ApplyNazo(f, y);
    return true;
}

void ApplyAccel(const FrameContext& f, int32_t& y) {
    const int32_t h = f.H();
    // Keeps y = 0 and y = H in place and lifts what lies between: with H 480, 240 becomes 120.
    if (h != 0 && f.session.options.Accel)
        y = ToWhole32Clamped(double(y) * y / h);
}

void ApplyNazo(FrameContext& f, int32_t& y) {
    const int32_t h = f.H();
    if (h == 0 || !f.session.options.Nazo)
        return;
    // Taken from y before it moves: -12 at the top, -6 halfway, 0 on the line. The path then bends
    // back on itself: with H 480, y 0 gives 480, 240 stays 240, and 480 gives 480 again.
    f.Stretch = ToWhole32Clamped(12.0 * y / h - 12.0);
    // The product is taken in 32-bit integers, wrapping like the original arithmetic.
    const int32_t product =
        static_cast<int32_t>(2u * static_cast<uint32_t>(h - y) * static_cast<uint32_t>(y));
    y = ToWhole32Clamped(h - double(product) / h);
}

SurfaceRect ItemRect(const FrameContext& f, int key, int32_t y, int32_t stretch) {
    const SpriteSize& size = f.layout.ObjSize[SpriteOf(f, key)];
    const int32_t x = Lane(f, key).X;
    // y is the sprite's bottom edge; under Reverse it is mirrored into the top edge, which puts
    // the judgement line at 0.
    const int32_t top = f.session.options.Reverse ? f.H() - y : y - size.Height;
    return {x - stretch, top, x + size.Width + stretch, top + size.Height};
}

void DrawLaneBackground(FrameContext& f) {
    Surface* vline = f.display.VLineSurface.get();
    if (vline)
        f.display.BackSurface->BltFast(0, 0, vline, vline->Bounds(), true);
}

void DrawGuideLines(FrameContext& f) {
    const Chart& chart = f.session.chart;
    // One guide line a beat.
    for (int32_t i = 0; i <= f.H() / kUnitsPerBeat; ++i) {
        // Play position is left out, so these lines stand still while the notes scroll.
        const int32_t y = ToWhole32Clamped(f.H() - double(kUnitsPerBeat) * i * HiSpeed(f));
        for (int side = 1; side <= 2; ++side)
            if (chart.HasNotes[static_cast<size_t>(side - 1)] != kFalse)
                DrawAt(f, 10 * side, y, false, false);
    }
}

void ApplyMeasurePulse(FrameContext& f) {
    if (f.session.options.DontStretch)
        return;
    // Sprites widen by 2 on each side for the first 12 units of a measure; a negative remainder,
    // before position 0, gives no pulse.
    const int32_t m = ToWhole32Clamped(Pos(f)) % kUnitsPerMeasure;
    f.Stretch = m >= 0 && m < 12 ? 2 : 0;
}

void DrawObjects(FrameContext& f, int32_t scanStart) {
    const Chart& chart = f.session.chart;
    const float top = TopPosition(f);
    for (int32_t k = scanStart; k < chart.ObjectCount(); ++k) {
        const ChartObject& object = chart.Objects[k];
        if (!(object.Position < top))
            break;
        const int32_t y = ScreenY(f, object.Position);
        if (object.Channel == kChannelSeparator) {
            if (y <= 0)
                continue;
            for (int side = 1; side <= 2; ++side)
                if (chart.HasNotes[static_cast<size_t>(side - 1)] != kFalse)
                    DrawAt(f, 10 * side, y, false);
        } else if (object.Channel == 17 || object.Channel == 27) {
            // Passed as no note, so Hidden, Sudden and Stealth leave these channels visible.
            DrawAt(f, object.Channel, y, false);
        } else if (IsJudgedNoteChannel(object.Channel) && y > 0) {
            DrawAt(f, object.Channel, y, true);
        }
    }
}

void DrawRecordedPresses(FrameContext& f) {
    const RecordState& record = f.session.record;
    const float top = TopPosition(f);
    Surface& back = *f.display.BackSurface;
    const int32_t count =
        std::min(record.RecordCount, static_cast<int32_t>(record.RecordBuffer.size()));
    // From the press the replay had come to at the drawn position: with a visual offset, back
    // over those it passed since, or on over those it passes before it.
    const double drawn = Pos(f), pos = f.session.clock.CurrentPosition;
    const auto at = [&](int32_t k) { return record.RecordBuffer[static_cast<size_t>(k)].Position; };
    // With presses at 100, 200 and 300, cursor 2, play at 250 and drawing at 150, this steps back
    // to the press at 200.
    int32_t first = std::min(record.ReplayCursor, count);
    while (first > 0 && at(first - 1) >= drawn && at(first - 1) < pos)
        --first;
    while (f.session.options.PlayRec && first < count && at(first) >= pos && at(first) < drawn)
        ++first;
    for (int32_t k = first; k < count; ++k) {
        const ChartObject& press = record.RecordBuffer[static_cast<size_t>(k)];
        if (!(press.Position < top))
            break;
        int32_t y = ScreenY(f, press.Position);
        // The result can be ignored, as only notes are ever hidden; the call is for y and Stretch.
        PlaceItem(f, y, false);
        const SurfaceRect r = ItemRect(f, press.Channel, y, f.Stretch);
        back.SetForeColor(press.MeasureOffset);
        back.SetFillStyle(kFillNone);
        back.DrawBox(r.Left, r.Top, r.Right, r.Bottom);
    }
}

} // namespace zeltra
