#pragma once
// A movie BGA: its pictures decoded ahead of time on a thread of its own, fitted into the BGA
// square and converted to the surfaces' pixels (0xFFRRGGBB). Its owner asks for the frame on
// show at a time of the movie; that never waits for the decoder: until the decoder has got
// there, the frame shown last stays. Sound tracks are not decoded.
//
//   decode thread:  read, decode, scale ──▶ [ up to kQueuedFrames frames ] ──▶ FrameAt (owner)
//
// The decode thread owns every FFmpeg object; the queue and the wanted time are shared under
// one mutex that neither side holds while decoding or copying. Open, FrameAt, WaitForFrameAt and
// the destructor run on the owner's thread (the UI thread); any thread may open a movie and hand
// it over.

#include <chrono>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace zeltra {

struct MovieFrame {
    double timeMs = 0; // from the movie's start to this frame
    int width = 0;
    int height = 0;
    std::vector<uint32_t> pixels; // rows top to bottom, width pixels each
};

// The size a picture of width x height gets to fit inside maxWidth x maxHeight: its own when
// it fits, else scaled down keeping its shape as far as whole pixels allow.
struct FittedSize {
    int width = 0;
    int height = 0;
    bool scaled = false;
};
FittedSize FitInside(int width, int height, int maxWidth, int maxHeight);

class MovieDecoder {
public:
    static constexpr int kQueuedFrames = 4;

    // Opens `path` as a movie, whatever its name says: the container and codec are probed from
    // its bytes. Its pictures come fitted inside maxWidth x maxHeight. Null when the file holds
    // no video stream that can be decoded; `error` then says why.
    static std::unique_ptr<MovieDecoder> Open(const std::string& path, int maxWidth, int maxHeight,
                                              std::string* error = nullptr);
    ~MovieDecoder(); // stops the decode thread
    MovieDecoder(const MovieDecoder&) = delete;
    MovieDecoder& operator=(const MovieDecoder&) = delete;

    // The size of the frames handed out, and of the movie itself.
    int Width() const { return fitted_.width; }
    int Height() const { return fitted_.height; }
    bool Scaled() const { return fitted_.scaled; }
    int SourceWidth() const { return sourceWidth_; }
    int SourceHeight() const { return sourceHeight_; }

    // The frame on show `ms` after the movie's start: the last one starting at or before it
    // (the first frame before that; the last one after the end). Null until the first frame
    // is decoded. A time before the frame on show (a seek back) or far beyond the decoded ones
    // makes the decoder seek; until it is there, the frame shown last stays. Never waits. The
    // frame stays valid until the next call.
    const MovieFrame* FrameAt(double ms);
    // The same, waiting up to `timeout` for the decoder to reach `ms`, for renders that must
    // show the exact frame (the chart tool, tests).
    const MovieFrame* WaitForFrameAt(double ms, std::chrono::milliseconds timeout);

private:
    struct Shared;
    struct Decoder;
    MovieDecoder() = default;
    const MovieFrame* Take(double ms, bool& settled);

    FittedSize fitted_;
    int sourceWidth_ = 0;
    int sourceHeight_ = 0;
    std::shared_ptr<Shared> shared_;
    // Owner's thread: the frame on show, and whether a seek has yet to bring its first frame.
    std::unique_ptr<MovieFrame> current_;
    bool awaitingSeek_ = false;
};

} // namespace zeltra
