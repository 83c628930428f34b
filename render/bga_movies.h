#pragma once
// Movie BGA on the play's clock. A movie on show runs from the moment the BGA object that put
// it there was passed, at the chart's time: its time is TimeAt(play position) - TimeAt(the
// object's position) on the chart's time line. So a faster play speed runs it faster, a seek
// puts it where a play from the start would have it, and a stop holds it (the position does
// not move during a stop); once the stop is over it is at the chart's time again, the stop's
// length further on, in step with the music. UI thread only.

#include <array>
#include <cstdint>

namespace zeltra {

struct FrameContext;

// Per BGA channel (base, layer, poor): the object that put the picture on show, found by
// walking back from the next object to fire, and how far the walk has looked.
struct BgaMovieStarts {
    struct Channel {
        int32_t objectIndex = -1;
        int32_t scannedTo = 0;
    };
    std::array<Channel, 3> channels{};
};

// Brings every movie on show (the base and layer pictures, the poor picture while it shows) to
// the play position; sets BgaChanged when the base or layer picture shows a new frame.
void AdvanceBgaMovies(FrameContext& f);

} // namespace zeltra
