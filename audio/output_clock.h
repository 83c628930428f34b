#pragma once
// Where the sound output stands against the tick clock: which output frame sounds at a given
// tick time.
//
// Each audio callback records when it ran and the output frame its block begins with. A
// callback can run late (the thread was not scheduled) but never before the output needs it,
// and a device's real rate can differ from its nominal one (SDL's disk writer runs fast). So
// the relation is a line through the last second of records: its slope is fitted (time against
// frame, so lateness only adds noise to the fit), and it is slid back to the earliest of them.
// A record far off the line (the output stalled, or the machine slept) starts a new relation.
//
// Threads: the audio thread records and publishes the line; the UI thread reads it. A sequence
// counter lets a reader that overlaps a publication try again, so neither ever locks; records
// live in a fixed ring, so recording never allocates.

#include <array>
#include <atomic>
#include <cstdint>

namespace zeltra {

// A count of frames to the nearest whole one; 0 for no number, and kept within range.
int64_t RoundFrames(double frames);

class OutputClock {
public:
    // Tick time `tickMs` sounds output frame `frame`; `framesPerMs` further frames per ms.
    struct Line {
        double tickMs = 0;
        double frame = 0;
        double framesPerMs = 0;
        double FrameAt(double ms) const { return frame + (ms - tickMs) * framesPerMs; }
        double TickAt(double atFrame) const { return tickMs + (atFrame - frame) / framesPerMs; }
    };

    // Only while no callback runs: forgets every record; `rate` is the nominal output rate.
    void Reset(int rate);
    // Audio thread, once per block before it is mixed.
    void Record(double tickMs, int64_t frame);
    // UI thread. False before the first record.
    bool Current(Line& line) const;
    // UI thread. The output frame that sounds tick time `dueMs` plus `latencyFrames`, never
    // before `nowFrame` (the first not yet mixed); `nowFrame` before any record.
    int64_t FrameFor(double dueMs, int64_t latencyFrames, int64_t nowFrame) const;

    // Records a line is fitted through, at most; of short blocks only every few are kept, so
    // that these cover the window.
    static constexpr int kCapacity = 1024;
    // Records older than this behind the latest leave the fit.
    static constexpr double kWindowMs = 8000;
    // A fitted slope needs records this far apart; until then the nominal rate holds.
    static constexpr double kMinFitSpanMs = 200;
    // The fitted rate stays within this fraction of the nominal one.
    static constexpr double kMaxRateDeviation = 0.25;
    // A record this far off the line (or further by three blocks) starts a new relation.
    static constexpr double kResyncMs = 20;

private:
    struct Sample {
        double tickMs;
        int64_t frame;
    };

    Line Fit() const;
    void Publish(const Line& line);

    // Audio thread only.
    std::array<Sample, kCapacity> samples_{};
    int first_ = 0; // oldest record in the ring
    int count_ = 0;
    double nominalFramesPerMs_ = 44.1;
    Line line_;

    // Even when no publication is in progress; 0 before the first.
    std::atomic<uint64_t> sequence_{0};
    std::atomic<double> tickMs_{0};
    std::atomic<double> frame_{0};
    std::atomic<double> framesPerMs_{0};
};

} // namespace zeltra
