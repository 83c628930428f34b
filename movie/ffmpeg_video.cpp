/*
 * Decodes one movie's video stream and hands out the frame that belongs on show at a given time.
 * Open builds the chain from file descriptor through FFmpeg's reader and demuxer to the decoder.
 * SetOutputSize must follow before ConvertHeld is used. DecodeNext then pulls frames through
 * Receive and moves them between three holders: decoded_, passed_ and out_. A Step::Frame result
 * means out_ is ready for ConvertHeld. Seek drops the decoding state and leaves the first frame it
 * finds in decoded_, where DecodeNext picks it up.
 */
#include "movie/ffmpeg_video.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/imgutils.h>
#include <libswscale/swscale.h>
}

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <mutex>
#include <vector>

#include <sys/stat.h>
#include <unistd.h>

namespace zeltra {

namespace {

// Slack for comparing times in ms: a frame that ends at 80.3 counts as over at 80.
constexpr double kSameTimeMs = 0.5;

std::string ErrorText(int code) {
    char text[AV_ERROR_MAX_STRING_SIZE] = {};
    av_strerror(code, text, sizeof text);
    return text;
}

// FFmpeg expects an error code at the end of the file, not read's 0.
int ReadPacket(void* opaque, uint8_t* buffer, int size) {
    const ssize_t n = ::read(*static_cast<int*>(opaque), buffer, static_cast<size_t>(size));
    return n > 0 ? static_cast<int>(n) : n == 0 ? AVERROR_EOF : AVERROR(errno);
}

int64_t SeekFile(void* opaque, int64_t offset, int whence) {
    const int fd = *static_cast<int*>(opaque);
    // AVSEEK_SIZE asks for the file's size and must not move the position. AVSEEK_FORCE is masked
    // out below because lseek does not know it.
    if (whence == AVSEEK_SIZE) {
        struct stat info {};
        return ::fstat(fd, &info) == 0 ? static_cast<int64_t>(info.st_size) : AVERROR(errno);
    }
    const off_t at = ::lseek(fd, static_cast<off_t>(offset), whence & ~AVSEEK_FORCE);
    return at < 0 ? AVERROR(errno) : static_cast<int64_t>(at);
}

// The container by the file's bytes alone: charts name movies ".bmp" or ".mpg" whatever they
// hold, and FFmpeg's own probe would trust the name as much as a few of the bytes. Null when
// the bytes say nothing.
const AVInputFormat* ProbeContent(const FileDescriptor& file) {
    const AVInputFormat* found = nullptr;
    std::vector<unsigned char> bytes;
    // Each round reads again from the start with a larger sample. A 10000-byte file with a weak
    // match at 4096 bytes is read whole in the second round, which then stops because more room
    // would bring nothing new.
    for (const size_t size : {size_t{4096}, size_t{1} << 16, size_t{1} << 20}) {
        // The zeroed padding past the data is required by FFmpeg's probing functions, which may
        // read beyond the sample.
        bytes.assign(size + AVPROBE_PADDING_SIZE, 0);
        if (::lseek(file.get(), 0, SEEK_SET) != 0)
            return nullptr;
        const size_t read = ReadUpTo(file, bytes.data(), size);
        AVProbeData probe{"", bytes.data(), static_cast<int>(read), ""};
        int score = 0;
        found = av_probe_input_format2(&probe, 1, &score);
        if ((found && score >= AVPROBE_SCORE_RETRY) || read < size)
            break;
    }
    // Back to the first byte, since the demuxer starts reading where the descriptor stands.
    return ::lseek(file.get(), 0, SEEK_SET) == 0 ? found : nullptr;
}

} // namespace

FfmpegVideo::~FfmpegVideo() {
    sws_freeContext(scaler_);
    av_frame_free(&decoded_);
    av_frame_free(&passed_);
    av_frame_free(&out_);
    av_packet_free(&packet_);
    avcodec_free_context(&codec_);
    avformat_close_input(&format_);
    // Custom input stays ours when the format is closed. Its buffer is freed through io_ because
    // FFmpeg may have replaced the one allocated in Open, and avio_context_free does not free it.
    if (io_)
        av_freep(&io_->buffer);
    avio_context_free(&io_);
}

bool FfmpegVideo::Open(const std::string& path, std::string& reason) {
    // Our own log says what failed; FFmpeg's lines on stderr would only repeat it.
    static std::once_flag quiet;
    std::call_once(quiet, [] { av_log_set_level(AV_LOG_QUIET); });

    // Through our own descriptor: a pipe or a device under the file's name is refused at once
    // instead of holding the thread.
    file_ = OpenRegularFile(path);
    if (!file_) {
        reason = std::strerror(errno);
        return false;
    }
    // FFmpeg keeps the address of fd_ for its reads, so this object must stay where it is while
    // open.
    fd_ = file_.get();
    const AVInputFormat* container = ProbeContent(file_);
    if (container == nullptr) {
        reason = "not a movie";
        return false;
    }
    constexpr int kBufferSize = 1 << 16;
    auto* buffer = static_cast<unsigned char*>(av_malloc(kBufferSize));
    io_ = buffer ? avio_alloc_context(buffer, kBufferSize, 0, &fd_, ReadPacket, nullptr, SeekFile)
                 : nullptr;
    format_ = io_ ? avformat_alloc_context() : nullptr;
    if (format_ == nullptr) {
        // Without an io_ to own it the buffer is freed here; otherwise the destructor does it. The
        // later failures also just return and leave the cleanup to the destructor.
        if (!io_)
            av_free(buffer);
        reason = "out of memory";
        return false;
    }
    format_->pb = io_;
    // Keeps FFmpeg from closing io_ along with the format, or when opening fails.
    format_->flags |= AVFMT_FLAG_CUSTOM_IO;
    int code = avformat_open_input(&format_, path.c_str(), container, nullptr);
    if (code < 0) {
        reason = ErrorText(code);
        return false;
    }
    if ((code = avformat_find_stream_info(format_, nullptr)) < 0) {
        reason = ErrorText(code);
        return false;
    }
    const AVCodec* codec = nullptr;
    stream_ = av_find_best_stream(format_, AVMEDIA_TYPE_VIDEO, -1, -1, &codec, 0);
    if (stream_ < 0 || codec == nullptr) {
        reason = stream_ == AVERROR_DECODER_NOT_FOUND ? "no decoder for its video" : "no video";
        return false;
    }
    const AVStream* stream = format_->streams[stream_];
    codec_ = avcodec_alloc_context3(codec);
    if (!codec_ || avcodec_parameters_to_context(codec_, stream->codecpar) < 0) {
        reason = "no decoder for its video";
        return false;
    }
    codec_->thread_count = 2; // one movie never needs more, and many may play at once
    if ((code = avcodec_open2(codec_, codec, nullptr)) < 0) {
        reason = ErrorText(code);
        return false;
    }
    width_ = codec_->width;
    height_ = codec_->height;
    if (width_ <= 0 || height_ <= 0) {
        reason = "no picture size";
        return false;
    }
    // A time base of 1/25 gives 40 ms per tick.
    msPerTick_ = av_q2d(stream->time_base) * 1000.0;
    // The average rate comes first, then the stream's base rate; with neither, frameMs_ keeps its
    // default of 30 frames a second.
    AVRational rate = stream->avg_frame_rate;
    if (rate.num <= 0 || rate.den <= 0)
        rate = stream->r_frame_rate;
    if (rate.num > 0 && rate.den > 0)
        frameMs_ = 1000.0 / av_q2d(rate);
    if (stream->start_time != AV_NOPTS_VALUE) {
        startPts_ = stream->start_time;
        startKnown_ = true;
    }
    packet_ = av_packet_alloc();
    decoded_ = av_frame_alloc();
    passed_ = av_frame_alloc();
    out_ = av_frame_alloc();
    if (!packet_ || !decoded_ || !passed_ || !out_) {
        reason = "out of memory";
        return false;
    }
    return true;
}

bool FfmpegVideo::SetOutputSize(int width, int height, std::string& reason) {
    outWidth_ = width;
    outHeight_ = height;
    if (outWidth_ <= 0 || outHeight_ <= 0) {
        reason = "no picture size";
        return false;
    }
    return true;
}

// Times count from the stream's start: with a time base of 1/90000 and a start of 9000, a stamp of
// 99000 is 1000 ms. A frame without a stamp is placed one frame length after the last, or at 0
// when there is none since opening or seeking. If the container gave no start, the first stamp
// seen becomes it.
double FfmpegVideo::TimeOf(const AVFrame* frame) {
    const int64_t pts = frame->pts != AV_NOPTS_VALUE ? frame->pts : frame->best_effort_timestamp;
    if (pts == AV_NOPTS_VALUE || msPerTick_ <= 0)
        return lastMs_ < 0 ? 0 : lastMs_ + frameMs_;
    if (!startKnown_) {
        startPts_ = pts;
        startKnown_ = true;
    }
    return static_cast<double>(pts - startPts_) * msPerTick_;
}

bool FfmpegVideo::Receive(AVFrame* frame) {
    for (;;) {
        const int code = avcodec_receive_frame(codec_, frame);
        if (code == 0)
            return true;
        // EAGAIN means the decoder needs another packet. Once drained there is none to give, so
        // the loop must end here.
        if (code != AVERROR(EAGAIN) || drained_)
            return false;
        if (av_read_frame(format_, packet_) < 0) {
            // A null packet makes the decoder give out the frames it still holds; the loop goes on
            // to collect them.
            avcodec_send_packet(codec_, nullptr);
            drained_ = true;
            continue;
        }
        // A damaged packet is left out; the decoder goes on with the next.
        if (packet_->stream_index == stream_)
            avcodec_send_packet(codec_, packet_);
        av_packet_unref(packet_);
    }
}

// With 40 ms frames and 100 wanted, the frames at 0 and 40 are passed and the one at 80 is handed
// out. If the frame after 40 starts at 200 instead, the one at 40 is handed out and the one at 200
// stays stashed for the next call.
FfmpegVideo::Step FfmpegVideo::DecodeNext(double wantedMs) {
    if (!stashed_) {
        if (!Receive(decoded_)) {
            if (!havePassed_)
                return Step::End;
            // The movie ended before the time wanted: its last frame stays on show.
            av_frame_unref(out_);
            av_frame_move_ref(out_, passed_);
            outMs_ = passedMs_;
            havePassed_ = false;
            return Step::Frame;
        }
        decodedMs_ = TimeOf(decoded_);
        lastMs_ = decodedMs_;
        stashed_ = true;
    }
    if (decodedMs_ + frameMs_ <= wantedMs + kSameTimeMs) {
        // av_frame_move_ref overwrites its target without releasing it, so the old picture has to
        // be let go first.
        av_frame_unref(passed_);
        av_frame_move_ref(passed_, decoded_);
        passedMs_ = decodedMs_;
        havePassed_ = true;
        stashed_ = false;
        return Step::Passed;
    }
    av_frame_unref(out_);
    if (havePassed_ && decodedMs_ > wantedMs + kSameTimeMs) {
        // The frame passed over last is the one on show; this one comes next time.
        av_frame_move_ref(out_, passed_);
        outMs_ = passedMs_;
        havePassed_ = false;
        return Step::Frame;
    }
    havePassed_ = false;
    av_frame_unref(passed_);
    av_frame_move_ref(out_, decoded_);
    outMs_ = decodedMs_;
    stashed_ = false;
    return Step::Frame;
}

void FfmpegVideo::ConvertHeld(MovieFrame& out) {
    out.timeMs = outMs_;
    out.width = outWidth_;
    out.height = outHeight_;
    out.pixels.resize(static_cast<size_t>(outWidth_) * static_cast<size_t>(outHeight_));
    const auto format = static_cast<AVPixelFormat>(out_->format);
    // Reuses the scaler while sizes and format stay the same, and replaces it when the stream
    // changes them midway.
    scaler_ =
        sws_getCachedContext(scaler_, out_->width, out_->height, format, outWidth_, outHeight_,
                             AV_PIX_FMT_BGRA, SWS_BILINEAR, nullptr, nullptr, nullptr);
    // A frame that cannot be scaled becomes opaque black, so the caller still gets a full picture.
    if (scaler_ == nullptr || out_->width <= 0 || out_->height <= 0) {
        std::fill(out.pixels.begin(), out.pixels.end(), 0xFF000000u);
        return;
    }
    uint8_t* planes[4] = {reinterpret_cast<uint8_t*>(out.pixels.data()), nullptr, nullptr, nullptr};
    int strides[4] = {outWidth_ * 4, 0, 0, 0};
    sws_scale(scaler_, out_->data, out_->linesize, 0, out_->height, planes, strides);
    // BGRA in memory is the surfaces' 0xAARRGGBB; they want the alpha byte opaque.
    for (uint32_t& pixel : out.pixels)
        pixel |= 0xFF000000u;
}

void FfmpegVideo::SeekTo(double ms, bool fromFirstByte) {
    // The reverse of TimeOf: at 40 ms per tick, 1000 ms is 25 ticks past the start.
    const auto target = startPts_ + static_cast<int64_t>(msPerTick_ > 0 ? ms / msPerTick_ : 0);
    const bool byBytes = fromFirstByte && !(format_->iformat->flags & AVFMT_NO_BYTE_SEEK);
    // Failing the target, the stream's start is tried, then the file's first byte.
    if (byBytes ? av_seek_frame(format_, -1, 0, AVSEEK_FLAG_BYTE) < 0
                : av_seek_frame(format_, stream_, target, AVSEEK_FLAG_BACKWARD) < 0 &&
                      av_seek_frame(format_, stream_, startPts_, AVSEEK_FLAG_BACKWARD) < 0)
        av_seek_frame(format_, -1, 0, AVSEEK_FLAG_BYTE);
    // Frames from before the seek must not come out after it; flushing also lets a drained decoder
    // take packets again.
    avcodec_flush_buffers(codec_);
    av_frame_unref(decoded_);
    av_frame_unref(passed_);
    drained_ = false;
    stashed_ = false;
    havePassed_ = false;
    lastMs_ = -1;
}

void FfmpegVideo::Seek(double ms) {
    // Some containers (MPEG transport streams) land after the time asked for: then again from
    // further back, in the end from the first byte. The first frame found is kept for
    // DecodeNext.
    double target = ms;
    // For 10000 ms the targets are 10000, 9000, 7000, 3000 and 0, then the first byte where the
    // container allows byte seeks. After the last attempt the frame found is kept even if it is
    // late.
    for (int attempt = 0; attempt < 6; ++attempt) {
        SeekTo(target, attempt == 5);
        if (!Receive(decoded_))
            return;
        decodedMs_ = TimeOf(decoded_);
        lastMs_ = decodedMs_;
        stashed_ = true;
        if (decodedMs_ <= ms + kSameTimeMs)
            return;
        target = attempt < 3 ? std::max(target - 1000.0 * (1 << attempt), 0.0) : 0;
    }
}

} // namespace zeltra
