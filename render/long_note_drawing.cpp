#include "render/long_note_drawing.h"

#include "chart/units.h"
#include "render/playfield.h"

#include <algorithm>

namespace zeltra {

namespace {

bool IsSet(const LayoutRect& r) {
    return r.Right > r.Left && r.Bottom > r.Top;
}

const LongNotePictures* PicturesOf(const FrameContext& f, int32_t lane) {
    const LongNoteLaneKind kind = LongNoteLaneKindOf(lane);
    if (kind == LongNoteLaneKind::None)
        return nullptr;
    return &f.layout.LongNoteSource[static_cast<size_t>(kind)];
}

// The body's picture and its width: the lit or plain body of the lane's kind, else the lane's
// note picture stretched over the body's length.
std::pair<LayoutRect, int32_t> BodyPicture(const FrameContext& f, int32_t lane, bool held) {
    if (const LongNotePictures* p = PicturesOf(f, lane)) {
        if (held && IsSet(p->HeldBody))
            return {p->HeldBody, p->HeldBody.Width()};
        if (IsSet(p->Body))
            return {p->Body, p->Body.Width()};
    }
    const size_t sprite = SpriteOf(f, lane);
    return {f.layout.ObjSource[sprite], f.layout.ObjSize[sprite].Width};
}

// The rows [top, bottom) the body covers between its two placed ends, or nothing when a
// visibility mode or the field's edges leave none of it. `tailY` lies above `headY`.
bool BodyRows(FrameContext& f, int32_t tailY, int32_t headY, int32_t& top, int32_t& bottom) {
    const PlayOptions& o = f.session.options;
    const int32_t h = f.H();
    if (o.Stealth)
        return false;
    // The field, narrowed as Sudden and Hidden narrow where a note shows.
    const int32_t upper = o.Sudden ? std::max(h - 124, 0) : 0;
    const int32_t lower = o.Hidden ? h - 120 : h;
    tailY = std::max(tailY, upper);
    headY = std::min(headY, lower);
    if (tailY >= headY)
        return false;
    ApplyAccel(f, tailY);
    ApplyAccel(f, headY);
    // Nazo lifts an item at most to half height, at y = H / 2: a body across that row reaches it.
    int32_t turn = h / 2;
    const bool crossesTurn = f.session.options.Nazo && tailY < turn && turn < headY;
    ApplyNazo(f, turn);
    ApplyNazo(f, tailY);
    ApplyNazo(f, headY); // the width at the head's end
    top = std::min(tailY, headY);
    bottom = std::max(tailY, headY);
    if (crossesTurn)
        top = std::min(top, turn);
    if (o.Reverse) {
        const int32_t reversedTop = h - bottom;
        bottom = h - top;
        top = reversedTop;
    }
    top = std::max(top, 0);
    bottom = std::min(bottom, h);
    return top < bottom;
}

void DrawBody(FrameContext& f, int32_t lane, int32_t tailY, int32_t headY, bool held) {
    int32_t top = 0, bottom = 0;
    if (!BodyRows(f, tailY, headY, top, bottom))
        return;
    const auto [source, width] = BodyPicture(f, lane, held);
    const int32_t x = Lane(f, lane).X;
    f.display.BackSurface->Blt({x - f.Stretch, top, x + width + f.Stretch, bottom},
                               f.display.SkinSurface.get(), source, true);
}

// The tail's picture sits on the end as a note sprite sits on its object.
void DrawTail(FrameContext& f, int32_t lane, int32_t y) {
    const LongNotePictures* p = PicturesOf(f, lane);
    if (!p || !IsSet(p->Tail) || y <= 0 || !PlaceItem(f, y, true))
        return;
    const int32_t x = Lane(f, lane).X;
    const int32_t w = p->Tail.Width(), h = p->Tail.Height();
    const int32_t top = f.session.options.Reverse ? f.H() - y : y - h;
    f.display.BackSurface->Blt({x - f.Stretch, top, x + w + f.Stretch, top + h},
                               f.display.SkinSurface.get(), p->Tail, true);
}

} // namespace

void DrawLongNotes(FrameContext& f) {
    const Chart& chart = f.session.chart;
    const int32_t count = chart.ObjectCount();
    const float top = TopPosition(f);
    // The frame's own stretch (the measure pulse); Nazo changes it per item.
    const int32_t frameStretch = f.Stretch;
    // Long notes that ended well behind the play cannot reach the field, whatever the mode
    // does to the rows ahead of the line: start from the first whose reach is not that far.
    const double behind = f.DrawnPos() - 4.0 * kUnitsPerMeasure;
    const size_t first = static_cast<size_t>(
        std::lower_bound(chart.LongNoteReach.begin(), chart.LongNoteReach.end(), behind) -
        chart.LongNoteReach.begin());
    for (size_t n = first; n < chart.LongNotes.size(); ++n) {
        const LongNote& note = chart.LongNotes[n];
        if (note.Start < 0 || note.Start >= count || note.End < 0 || note.End >= count)
            continue;
        const ChartObject& start = chart.Objects[static_cast<size_t>(note.Start)];
        // In start order: the rest begin above the frame.
        if (!(start.Position < top))
            break;
        const int32_t lane = start.Channel;
        if (!IsNoteChannel(lane))
            continue;
        const int32_t tailY = ScreenY(f, chart.Objects[static_cast<size_t>(note.End)].Position);
        if (tailY >= f.H())
            continue; // wholly passed
        // The field ends at the judgement line: a passed head, held or not, leaves the body
        // from the line up.
        const bool held = f.session.lanes.HeldLongNote[LaneIndex(lane)] == static_cast<int32_t>(n);
        f.Stretch = frameStretch;
        DrawBody(f, lane, tailY, ScreenY(f, start.Position), held);
        f.Stretch = frameStretch;
        DrawTail(f, lane, tailY);
    }
    f.Stretch = frameStretch;
}

} // namespace zeltra
