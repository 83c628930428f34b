#include "render/bga_movies.h"

#include "render/frame_context.h"
#include "render/movie_surface.h"

#include <algorithm>

namespace zeltra {

namespace {

MovieSurface* MovieIn(Chart& chart, int32_t slot) {
    if (slot < 0 || slot >= kSlotCount)
        return nullptr;
    return dynamic_cast<MovieSurface*>(chart.Bmp[static_cast<size_t>(slot)].Surface.get());
}

bool Fits(const Chart& chart, int32_t index, int32_t next, int32_t channel, int32_t value) {
    if (index < 0 || index >= next || index >= chart.ObjectCount())
        return false;
    const ChartObject& object = chart.Objects[static_cast<size_t>(index)];
    return object.Channel == channel && object.Value == value;
}

// The last object on `channel` before `next`: the one that put the picture on show, since the
// objects fire in order (and after a seek none before it has fired). Only the objects passed
// since the last frame are looked at, unless that no longer fits (a seek back, a new chart).
int32_t StartObject(const Chart& chart, int32_t next, int32_t channel, int32_t value,
                    BgaMovieStarts::Channel& start) {
    next = std::min(next, chart.ObjectCount());
    int32_t from = next - 1;
    int32_t to = 0;
    if (next >= start.scannedTo && Fits(chart, start.objectIndex, next, channel, value))
        to = start.scannedTo;
    else
        start.objectIndex = -1;
    for (int32_t k = from; k >= to; --k) {
        if (chart.Objects[static_cast<size_t>(k)].Channel == channel) {
            start.objectIndex = k;
            break;
        }
    }
    start.scannedTo = next;
    return Fits(chart, start.objectIndex, next, channel, value) ? start.objectIndex : -1;
}

bool Advance(FrameContext& f, int32_t slot, int32_t channel, BgaMovieStarts::Channel& start) {
    Chart& chart = f.session.chart;
    MovieSurface* movie = MovieIn(chart, slot);
    if (movie == nullptr)
        return false;
    const int32_t object = StartObject(chart, f.session.clock.NextObject, channel, slot, start);
    if (object < 0)
        return false;
    const auto now = chart.Timeline.TimeAt(f.session.clock.CurrentPosition);
    const auto began = chart.Timeline.TimeAt(chart.Objects[static_cast<size_t>(object)].Position);
    if (!now || !began)
        return false;
    return movie->ShowFrameAt(std::max(*now - *began, 0.0), f.display.WaitForMovieFrames);
}

} // namespace

void AdvanceBgaMovies(FrameContext& f) {
    const PlayClock& clock = f.session.clock;
    auto& starts = f.movieStarts.channels;
    bool changed = false;
    if (clock.BgaBase != -1)
        changed = Advance(f, clock.BgaBase, kChannelBgaBase, starts[0]) || changed;
    if (clock.BgaLayer != -1)
        changed = Advance(f, clock.BgaLayer, kChannelBgaLayer, starts[1]) || changed;
    if (clock.PoorShowing)
        Advance(f, clock.BgaPoor, kChannelBgaPoor, starts[2]);
    if (changed)
        f.session.flags.BgaChanged = true;
}

} // namespace zeltra
