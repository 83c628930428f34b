#pragma once
// A chart picture slot that holds a movie: a surface the size the movie's pictures take in the
// BGA square (the square itself when they were scaled down to fit it, as pictures are), whose
// pixels follow the movie to the time it is asked for. UI thread only; the movie decodes on
// its own thread.

#include "movie/movie_decoder.h"
#include "render/surface.h"

#include <memory>

namespace zeltra {

class MovieSurface final : public Surface {
public:
    MovieSurface(std::unique_ptr<MovieDecoder> movie, const SurfaceRect& square);

    // Shows the frame on show `ms` after the movie's start; true when the pixels changed.
    // Never waits for the decoder unless `wait` (renders that must be exact): a frame not
    // decoded in time leaves the last one on show.
    bool ShowFrameAt(double ms, bool wait);

    // How long a waiting render waits for its frame at most.
    static constexpr std::chrono::milliseconds kWaitLimit{5000};

private:
    std::unique_ptr<MovieDecoder> movie_;
    const MovieFrame* shown_ = nullptr;
    double shownMs_ = -1;
    int offsetX_ = 0;
    int offsetY_ = 0;
};

} // namespace zeltra
