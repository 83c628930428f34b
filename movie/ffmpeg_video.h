#pragma once
// The video stream of one file through FFmpeg: open and probe, decode frame after frame, seek,
// and scale a frame into 32-bit pixels. Only the movie's decode thread uses it once open.

#include "base/regular_file.h"
#include "movie/movie_decoder.h"

#include <string>

struct AVCodecContext;
struct AVFormatContext;
struct AVFrame;
struct AVIOContext;
struct AVPacket;
struct SwsContext;

namespace zeltra {

class FfmpegVideo {
public:
    FfmpegVideo() = default;
    ~FfmpegVideo();
    FfmpegVideo(const FfmpegVideo&) = delete;
    FfmpegVideo& operator=(const FfmpegVideo&) = delete;

    // False, with the reason, when the file holds no video stream that can be decoded.
    bool Open(const std::string& path, std::string& reason);
    int Width() const { return width_; }
    int Height() const { return height_; }
    bool SetOutputSize(int width, int height, std::string& reason);

    enum class Step {
        Frame,  // the frame on show at `wantedMs` or a later one is held: convert it
        Passed, // the frame decoded ends before `wantedMs`: kept aside, not converted
        End,    // no more frames
    };
    // Frames that end before `wantedMs` are passed over, but the last of them is converted
    // after all when the next one starts after `wantedMs` or the movie ends.
    Step DecodeNext(double wantedMs);
    double PassedMs() const { return passedMs_; }
    // Scales the frame held for conversion into `out`.
    void ConvertHeld(MovieFrame& out);
    // Back or ahead to the last key frame at or before `ms`.
    void Seek(double ms);

private:
    // The next frame of the stream into `frame`; false at the end or on an error that ends it.
    bool Receive(AVFrame* frame);
    void SeekTo(double ms, bool fromFirstByte);
    double TimeOf(const AVFrame* frame);

    FileDescriptor file_;
    int fd_ = -1; // file_'s, for the reads FFmpeg makes
    AVIOContext* io_ = nullptr;
    AVFormatContext* format_ = nullptr;
    AVCodecContext* codec_ = nullptr;
    AVPacket* packet_ = nullptr;
    AVFrame* decoded_ = nullptr; // decoded and not yet handed on (when stashed_)
    AVFrame* passed_ = nullptr;  // the last frame passed over
    AVFrame* out_ = nullptr;     // the frame ConvertHeld converts
    SwsContext* scaler_ = nullptr;
    int stream_ = -1;
    int width_ = 0;
    int height_ = 0;
    int outWidth_ = 0;
    int outHeight_ = 0;
    double msPerTick_ = 0;
    double frameMs_ = 1000.0 / 30;
    int64_t startPts_ = 0;
    bool startKnown_ = false;
    bool drained_ = false; // the stream's end was sent to the decoder
    bool stashed_ = false;
    bool havePassed_ = false;
    double decodedMs_ = 0;
    double passedMs_ = 0;
    double outMs_ = 0;
    double lastMs_ = -1;
};

} // namespace zeltra
