#pragma once
// The header summaries of many charts, read on a pool of threads and handed out in the order of
// the paths, however the reads finish.
//
// Built, polled and destroyed on one thread (the UI thread); the workers touch only their own
// result slots and the atomics.

#include "chart/chart.h"
#include "chart/random_branches.h"

#include <atomic>
#include <cstddef>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace zeltra {

struct SummaryResult {
    ChartSummary entry;
    ChartDetails details;
    // False when the file could not be read: the entry is then a new, empty one.
    bool read = false;
};

class SummaryJob {
public:
    // `threads` 0: one per hardware thread, never more than there are paths.
    explicit SummaryJob(std::vector<std::string> paths, unsigned threads = 0,
                        RandomChoice random = RandomChoice::Fixed(1));
    ~SummaryJob();
    SummaryJob(const SummaryJob&) = delete;
    SummaryJob& operator=(const SummaryJob&) = delete;

    size_t Total() const { return paths_.size(); }
    // Reads finished, in any order.
    size_t Done() const { return done_.load(std::memory_order_acquire); }
    // Results handed out so far by Take.
    size_t Taken() const { return taken_; }
    bool Finished() const { return taken_ == paths_.size(); }
    const std::string& Path(size_t index) const { return paths_[index]; }

    // The results that follow the last one taken and are ready, in path order.
    std::vector<SummaryResult> Take();
    // Blocks until every read has finished (or, after Cancel, stopped).
    void Wait();
    // Lets the workers stop after their current read; what was not read is never handed out.
    void Cancel();

private:
    void Work();

    std::vector<std::string> paths_;
    RandomChoice random_;
    std::vector<SummaryResult> results_;
    std::unique_ptr<std::atomic<bool>[]> ready_;
    std::atomic<size_t> next_{0};
    std::atomic<size_t> done_{0};
    std::atomic<bool> cancelled_{false};
    size_t taken_ = 0;
    std::vector<std::thread> workers_;
};

} // namespace zeltra
