#include "audio/output_clock.h"

#include <algorithm>
#include <cmath>

namespace zeltra {
namespace {

// Further ahead than any chart plays: keeps the rounding below in range.
constexpr double kMaxAheadFrames = 1e15;

static_assert(std::atomic<double>::is_always_lock_free,
              "the audio thread publishes the line without locks");

} // namespace

int64_t RoundFrames(double frames) {
    if (!(frames == frames))
        return 0;
    return std::llround(std::clamp(frames, -kMaxAheadFrames, kMaxAheadFrames));
}

void OutputClock::Reset(int rate) {
    count_ = 0;
    first_ = 0;
    nominalFramesPerMs_ = rate > 0 ? rate / 1000.0 : 44.1;
    sequence_.store(0, std::memory_order_relaxed);
}

// audio thread
void OutputClock::Record(double tickMs, int64_t frame) {
    if (count_ > 0) {
        const Sample& latest = samples_[static_cast<size_t>((first_ + count_ - 1) % kCapacity)];
        const double blockMs = static_cast<double>(frame - latest.frame) / nominalFramesPerMs_;
        const double offLine = tickMs - line_.TickAt(static_cast<double>(frame));
        if (frame <= latest.frame || std::abs(offLine) > kResyncMs + 3 * blockMs) {
            count_ = 0;
        } else if (offLine >= 0 && tickMs - latest.tickMs < kWindowMs / kCapacity) {
            // Short blocks: kept only every few, so that the ring spans the window. One that
            // comes before the line always counts, since the line must move.
            return;
        }
    }
    if (count_ == kCapacity) {
        first_ = (first_ + 1) % kCapacity;
        --count_;
    }
    samples_[static_cast<size_t>((first_ + count_) % kCapacity)] = {tickMs, frame};
    ++count_;
    while (count_ > 1 && samples_[static_cast<size_t>(first_)].tickMs < tickMs - kWindowMs) {
        first_ = (first_ + 1) % kCapacity;
        --count_;
    }
    line_ = Fit();
    Publish(line_);
}

OutputClock::Line OutputClock::Fit() const {
    const auto at = [this](int i) -> const Sample& {
        return samples_[static_cast<size_t>((first_ + i) % kCapacity)];
    };
    // Counted from the latest record, so that the sums keep their precision.
    const Sample& latest = at(count_ - 1);
    double framesPerMs = nominalFramesPerMs_;
    if (latest.tickMs - at(0).tickMs >= kMinFitSpanMs && count_ >= 3) {
        double meanX = 0, meanY = 0;
        for (int i = 0; i < count_; ++i) {
            meanX += static_cast<double>(at(i).frame - latest.frame);
            meanY += at(i).tickMs - latest.tickMs;
        }
        meanX /= count_;
        meanY /= count_;
        double xx = 0, xy = 0;
        for (int i = 0; i < count_; ++i) {
            const double x = static_cast<double>(at(i).frame - latest.frame) - meanX;
            xy += x * (at(i).tickMs - latest.tickMs - meanY);
            xx += x * x;
        }
        // Milliseconds per frame; a slope that is no rate keeps the nominal one.
        if (xx > 0 && xy > 0)
            framesPerMs = std::clamp(xx / xy, nominalFramesPerMs_ * (1 - kMaxRateDeviation),
                                     nominalFramesPerMs_ * (1 + kMaxRateDeviation));
    }
    // Slid back so that no record lies before the line: a late callback moves nothing.
    double earliest = 0;
    for (int i = 0; i < count_; ++i) {
        const double x = static_cast<double>(at(i).frame - latest.frame);
        earliest = std::min(earliest, at(i).tickMs - latest.tickMs - x / framesPerMs);
    }
    return {latest.tickMs + earliest, static_cast<double>(latest.frame), framesPerMs};
}

void OutputClock::Publish(const Line& line) {
    // A reader that sees any store below also sees the odd count before them (the fences
    // pair), so it retries.
    const uint64_t sequence = sequence_.load(std::memory_order_relaxed);
    sequence_.store(sequence + 1, std::memory_order_relaxed);
    std::atomic_thread_fence(std::memory_order_release);
    tickMs_.store(line.tickMs, std::memory_order_relaxed);
    frame_.store(line.frame, std::memory_order_relaxed);
    framesPerMs_.store(line.framesPerMs, std::memory_order_relaxed);
    sequence_.store(sequence + 2, std::memory_order_release);
}

bool OutputClock::Current(Line& line) const {
    for (;;) {
        const uint64_t before = sequence_.load(std::memory_order_acquire);
        if (before == 0)
            return false;
        line.tickMs = tickMs_.load(std::memory_order_relaxed);
        line.frame = frame_.load(std::memory_order_relaxed);
        line.framesPerMs = framesPerMs_.load(std::memory_order_relaxed);
        std::atomic_thread_fence(std::memory_order_acquire);
        // Overlapping a publication (a few stores long): read again.
        if ((before & 1) == 0 && sequence_.load(std::memory_order_relaxed) == before)
            return true;
    }
}

int64_t OutputClock::FrameFor(double dueMs, int64_t latencyFrames, int64_t nowFrame) const {
    Line line;
    if (!Current(line))
        return nowFrame;
    const double frame = line.FrameAt(dueMs);
    if (!(frame == frame))
        return nowFrame;
    return std::max(RoundFrames(frame) + latencyFrames, nowFrame);
}

} // namespace zeltra
