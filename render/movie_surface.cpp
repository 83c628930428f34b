/*
 * Copies the movie's current frame into the surface's image, centred, and reports whether it did,
 * so a frame already on show costs no copy.
 */
#include "render/movie_surface.h"

#include <algorithm>
#include <cstring>

namespace zeltra {

namespace {

int SurfaceSide(const MovieDecoder& movie, int frameSide, int squareSide) {
    return movie.Scaled() ? squareSide : frameSide;
}

} // namespace

// The base is built first and reads the size through `movie`, which must not be null; only then
// does the pointer move into movie_, which the offsets use.
MovieSurface::MovieSurface(std::unique_ptr<MovieDecoder> movie, const SurfaceRect& square)
    : Surface(SurfaceSide(*movie, movie->Width(), square.Width()),
              SurfaceSide(*movie, movie->Height(), square.Height())),
      movie_(std::move(movie)), offsetX_((width() - movie_->Width()) / 2),
      offsetY_((height() - movie_->Height()) / 2) {}

bool MovieSurface::ShowFrameAt(double ms, bool wait) {
    const MovieFrame* frame = wait ? movie_->WaitForFrameAt(ms, kWaitLimit) : movie_->FrameAt(ms);
    // Address and time are both compared, so a frame object holding a new time counts as new.
    if (frame == nullptr || (frame == shown_ && frame->timeMs == shownMs_))
        return false;
    shown_ = frame;
    shownMs_ = frame->timeMs;
    QImage& image = MutableImage();
    const int columns = std::min(frame->width, width() - offsetX_);
    const int rows = std::min(frame->height, height() - offsetY_);
    for (int y = 0; y < rows; ++y) {
        auto* row = reinterpret_cast<uint32_t*>(image.scanLine(offsetY_ + y)) + offsetX_;
        std::memcpy(row, frame->pixels.data() + static_cast<size_t>(y) * frame->width,
                    static_cast<size_t>(columns) * sizeof(uint32_t));
    }
    return true;
}

} // namespace zeltra
