#include "movie/movie_decoder.h"

#include "movie/ffmpeg_video.h"

#include <algorithm>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>

namespace zeltra {

namespace {

// Beyond this much past the last decoded frame, seeking is quicker than decoding up to it.
constexpr double kSeekAheadMs = 2000;
// Times this close count as the same: frame times come from integer time stamps.
constexpr double kSameTimeMs = 0.5;

} // namespace

FittedSize FitInside(int width, int height, int maxWidth, int maxHeight) {
    if (width <= maxWidth && height <= maxHeight)
        return {width, height, false};
    // As Qt's KeepAspectRatio scaling does it, so that movies and pictures fit alike.
    const int64_t byHeight = int64_t{maxHeight} * width / height;
    if (byHeight <= maxWidth)
        return {std::max<int>(static_cast<int>(byHeight), 1), maxHeight, true};
    const int64_t byWidth = int64_t{maxWidth} * height / width;
    return {maxWidth, std::max<int>(static_cast<int>(byWidth), 1), true};
}

struct MovieDecoder::Shared {
    std::mutex mutex;
    std::condition_variable room;  // the decode thread waits for room in the queue or a seek
    std::condition_variable ready; // WaitForFrameAt waits for frames
    std::deque<std::unique_ptr<MovieFrame>> queue;
    std::vector<std::unique_ptr<MovieFrame>> spare; // frames to decode into again
    double wantedMs = 0;
    uint64_t generation = 0; // one more at every seek
    double seekMs = 0;
    double reachedMs = 0; // the time of the last frame decoded
    bool ended = false;   // every frame of this generation is in the queue
    bool stop = false;
    std::thread thread;
};

struct MovieDecoder::Decoder {
    FfmpegVideo video;
    std::shared_ptr<Shared> shared;

    std::unique_ptr<MovieFrame> SpareFrame() {
        {
            std::lock_guard lock(shared->mutex);
            if (!shared->spare.empty()) {
                std::unique_ptr<MovieFrame> frame = std::move(shared->spare.back());
                shared->spare.pop_back();
                return frame;
            }
        }
        return std::make_unique<MovieFrame>();
    }

    // False when the frame was not wanted any more (a seek came) or the decoder stops.
    bool Push(std::unique_ptr<MovieFrame> frame, uint64_t generation) {
        std::unique_lock lock(shared->mutex);
        shared->room.wait(lock, [&] {
            return shared->stop || shared->generation != generation ||
                   shared->queue.size() < static_cast<size_t>(kQueuedFrames);
        });
        if (shared->stop || shared->generation != generation) {
            shared->spare.push_back(std::move(frame));
            return false;
        }
        shared->reachedMs = frame->timeMs;
        shared->queue.push_back(std::move(frame));
        shared->ready.notify_all();
        return true;
    }

    bool Convert(uint64_t generation) {
        std::unique_ptr<MovieFrame> frame = SpareFrame();
        video.ConvertHeld(*frame);
        return Push(std::move(frame), generation);
    }

    void Run() {
        uint64_t generation = 0;
        bool ended = false;
        for (;;) {
            double wanted = 0;
            {
                std::unique_lock lock(shared->mutex);
                if (ended) {
                    shared->ended = true;
                    shared->ready.notify_all();
                    shared->room.wait(
                        lock, [&] { return shared->stop || shared->generation != generation; });
                }
                if (shared->stop)
                    return;
                if (shared->generation != generation) {
                    generation = shared->generation;
                    const double seekMs = shared->seekMs;
                    shared->ended = false;
                    lock.unlock();
                    video.Seek(seekMs);
                    ended = false;
                    continue;
                }
                wanted = shared->wantedMs;
            }
            const FfmpegVideo::Step step = video.DecodeNext(wanted);
            if (step == FfmpegVideo::Step::End) {
                ended = true;
            } else if (step == FfmpegVideo::Step::Passed) {
                std::lock_guard lock(shared->mutex);
                shared->reachedMs = video.PassedMs();
            } else {
                Convert(generation);
            }
        }
    }
};

std::unique_ptr<MovieDecoder> MovieDecoder::Open(const std::string& path, int maxWidth,
                                                 int maxHeight, std::string* error) {
    auto decoder = std::make_unique<Decoder>();
    std::string reason;
    if (!decoder->video.Open(path, reason)) {
        if (error)
            *error = reason;
        return nullptr;
    }
    std::unique_ptr<MovieDecoder> movie(new MovieDecoder());
    movie->sourceWidth_ = decoder->video.Width();
    movie->sourceHeight_ = decoder->video.Height();
    movie->fitted_ = FitInside(movie->sourceWidth_, movie->sourceHeight_, std::max(maxWidth, 1),
                               std::max(maxHeight, 1));
    if (!decoder->video.SetOutputSize(movie->fitted_.width, movie->fitted_.height, reason)) {
        if (error)
            *error = reason;
        return nullptr;
    }
    movie->shared_ = std::make_shared<Shared>();
    decoder->shared = movie->shared_;
    movie->shared_->thread = std::thread([decoder = std::move(decoder)] { decoder->Run(); });
    return movie;
}

MovieDecoder::~MovieDecoder() {
    if (!shared_)
        return;
    {
        std::lock_guard lock(shared_->mutex);
        shared_->stop = true;
    }
    shared_->room.notify_all();
    if (shared_->thread.joinable())
        shared_->thread.join();
}

const MovieFrame* MovieDecoder::Take(double ms, bool& settled) {
    Shared& s = *shared_;
    bool woke = false;
    s.wantedMs = ms;
    // While a seek is under way the frame on show is no guide; the seek's own time is.
    const double from = awaitingSeek_ ? s.seekMs : current_ ? current_->timeMs : 0;
    const bool back = (awaitingSeek_ || current_) && ms < from - kSameTimeMs;
    const bool farAhead = !s.ended && ms > std::max(s.reachedMs, from) + kSeekAheadMs &&
                          (s.queue.empty() || s.queue.back()->timeMs < ms);
    if (back || farAhead) {
        ++s.generation;
        s.seekMs = ms;
        s.ended = false;
        s.reachedMs = ms;
        for (auto& frame : s.queue)
            s.spare.push_back(std::move(frame));
        s.queue.clear();
        awaitingSeek_ = true;
        woke = true;
    }
    // The first frame after a start or a seek shows whatever its time; later ones when due.
    while (!s.queue.empty() &&
           (!current_ || awaitingSeek_ || s.queue.front()->timeMs <= ms + kSameTimeMs)) {
        if (current_)
            s.spare.push_back(std::move(current_));
        current_ = std::move(s.queue.front());
        s.queue.pop_front();
        awaitingSeek_ = false;
        woke = true;
    }
    settled = current_ && !awaitingSeek_ &&
              (s.ended || (!s.queue.empty() && s.queue.front()->timeMs > ms + kSameTimeMs));
    if (woke)
        s.room.notify_all();
    return current_.get();
}

const MovieFrame* MovieDecoder::FrameAt(double ms) {
    std::lock_guard lock(shared_->mutex);
    bool settled = false;
    return Take(ms, settled);
}

const MovieFrame* MovieDecoder::WaitForFrameAt(double ms, std::chrono::milliseconds timeout) {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    std::unique_lock lock(shared_->mutex);
    for (;;) {
        bool settled = false;
        Take(ms, settled);
        if (settled || shared_->ready.wait_until(lock, deadline) == std::cv_status::timeout) {
            Take(ms, settled);
            return current_.get();
        }
    }
}

} // namespace zeltra
