/*
 * Worker threads claim path indexes from one shared counter, read each chart into the result slot
 * of that index and then raise the slot's ready flag. The owning thread polls Take, which hands
 * out only the unbroken run of ready slots after the last one taken, so a slow early chart holds
 * back later ones.
 */
#include "playlist/summary_job.h"

#include "chart/chart_summary_reader.h"

#include <algorithm>

namespace zeltra {

SummaryJob::SummaryJob(std::vector<std::string> paths, unsigned threads, RandomChoice random)
    : paths_(std::move(paths)), random_(random), results_(paths_.size()),
      ready_(new std::atomic<bool>[paths_.size()]) {
    // Thread creation makes these relaxed stores visible to the workers, so they must come before
    // the first emplace_back.
    for (size_t k = 0; k < paths_.size(); ++k)
        ready_[k].store(false, std::memory_order_relaxed);
    if (threads == 0)
        threads = std::max(1u, std::thread::hardware_concurrency());
    const size_t count = std::min<size_t>(threads, paths_.size());
    workers_.reserve(count);
    for (size_t k = 0; k < count; ++k)
        workers_.emplace_back([this] { Work(); });
}

SummaryJob::~SummaryJob() {
    Cancel();
    Wait();
}

void SummaryJob::Work() {
    for (;;) {
        if (cancelled_.load(std::memory_order_relaxed))
            return;
        const size_t index = next_.fetch_add(1, std::memory_order_relaxed);
        if (index >= paths_.size())
            return;
        SummaryResult& slot = results_[index];
        slot.read = loadBMS(paths_[index], slot.entry, slot.details, random_);
        // Pairs with the acquire in Take: whoever sees true also sees the finished slot.
        ready_[index].store(true, std::memory_order_release);
        done_.fetch_add(1, std::memory_order_acq_rel);
    }
}

void SummaryJob::Wait() {
    for (std::thread& worker : workers_)
        if (worker.joinable())
            worker.join();
    workers_.clear();
}

std::vector<SummaryResult> SummaryJob::Take() {
    std::vector<SummaryResult> out;
    while (taken_ < paths_.size() && ready_[taken_].load(std::memory_order_acquire))
        out.push_back(std::move(results_[taken_++]));
    if (taken_ == paths_.size())
        Wait();
    return out;
}

void SummaryJob::Cancel() {
    cancelled_.store(true, std::memory_order_relaxed);
}

} // namespace zeltra
