#pragma once
// Small movies made with FFmpeg's encoders for the tests and benchmarks. Frame k of a numbered
// movie is one flat grey whose level tells k back (FrameNumberOf), so that a test reads which
// frame a surface or a rendered picture shows.

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
}

#include <cmath>
#include <cstdint>
#include <string>

namespace zeltra::test {

struct TestMovie {
    int frames = 32;
    int width = 64;
    int height = 48;
    int fps = 25; // MPEG-1 knows only the usual rates
    AVCodecID codec = AV_CODEC_ID_MPEG1VIDEO;
    const char* container = nullptr; // from the file name when null
    bool textured = false;           // a moving pattern instead of flat greys (for benchmarks)
};

// The luma of frame k: 6 apart, clear of black (the colour key) and of white.
inline int NumberedLuma(int k) {
    return 24 + 6 * k;
}

// Which frame of a numbered movie a decoded pixel (0xRRGGBB) comes from.
inline int FrameNumberOf(uint32_t pixel) {
    const double r = (pixel >> 16) & 0xFF, g = (pixel >> 8) & 0xFF, b = pixel & 0xFF;
    const double luma = 16 + (0.257 * r + 0.504 * g + 0.098 * b);
    return static_cast<int>(std::lround((luma - NumberedLuma(0)) / 6.0));
}

// False when FFmpeg has no such encoder or muxer, or the file cannot be written.
inline bool WriteTestMovie(const std::string& path, const TestMovie& movie) {
    av_log_set_level(AV_LOG_QUIET);
    const AVCodec* codec = avcodec_find_encoder(movie.codec);
    AVFormatContext* format = nullptr;
    if (codec == nullptr ||
        avformat_alloc_output_context2(&format, nullptr, movie.container, path.c_str()) < 0)
        return false;
    AVStream* stream = avformat_new_stream(format, nullptr);
    AVCodecContext* context = avcodec_alloc_context3(codec);
    AVFrame* frame = av_frame_alloc();
    AVPacket* packet = av_packet_alloc();
    bool ok = stream && context && frame && packet;
    if (ok) {
        context->width = movie.width;
        context->height = movie.height;
        context->time_base = {1, movie.fps};
        context->framerate = {movie.fps, 1};
        context->pix_fmt = AV_PIX_FMT_YUV420P; // every encoder used here takes it
        context->gop_size = 8;
        context->max_b_frames = 0;
        context->bit_rate = int64_t{movie.width} * movie.height * movie.fps * 2;
        context->qmin = 2;
        context->qmax = 4;
        if (format->oformat->flags & AVFMT_GLOBALHEADER)
            context->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
        ok = avcodec_open2(context, codec, nullptr) >= 0 &&
             avcodec_parameters_from_context(stream->codecpar, context) >= 0;
    }
    if (ok) {
        stream->time_base = context->time_base;
        ok = avio_open(&format->pb, path.c_str(), AVIO_FLAG_WRITE) >= 0 &&
             avformat_write_header(format, nullptr) >= 0;
    }
    if (ok) {
        frame->format = context->pix_fmt;
        frame->width = movie.width;
        frame->height = movie.height;
        ok = av_frame_get_buffer(frame, 0) >= 0;
    }
    const auto drain = [&] {
        while (avcodec_receive_packet(context, packet) == 0) {
            if (packet->duration == 0)
                packet->duration = 1;
            av_packet_rescale_ts(packet, context->time_base, stream->time_base);
            packet->stream_index = stream->index;
            av_interleaved_write_frame(format, packet);
        }
    };
    for (int k = 0; ok && k < movie.frames; ++k) {
        ok = av_frame_make_writable(frame) >= 0;
        for (int y = 0; ok && y < movie.height; ++y)
            for (int x = 0; x < movie.width; ++x)
                frame->data[0][y * frame->linesize[0] + x] = static_cast<uint8_t>(
                    movie.textured ? 16 + ((x + y + 4 * k) * 7) % 220 : NumberedLuma(k));
        for (int plane = 1; ok && plane < 3; ++plane)
            for (int y = 0; y < (movie.height + 1) / 2; ++y)
                for (int x = 0; x < (movie.width + 1) / 2; ++x)
                    frame->data[plane][y * frame->linesize[plane] + x] =
                        static_cast<uint8_t>(movie.textured ? 64 + ((x * plane + k) % 128) : 128);
        frame->pts = k;
        ok = ok && avcodec_send_frame(context, frame) >= 0;
        drain();
    }
    if (ok) {
        avcodec_send_frame(context, nullptr);
        drain();
        ok = av_write_trailer(format) >= 0;
    }
    if (format && format->pb)
        avio_closep(&format->pb);
    av_packet_free(&packet);
    av_frame_free(&frame);
    avcodec_free_context(&context);
    avformat_free_context(format);
    return ok;
}

} // namespace zeltra::test
