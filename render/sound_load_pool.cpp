/*
 * Worker threads take jobs from a shared queue and put each result in a place reserved at
 * submission, so the order of results does not depend on which decode ends first. One mutex guards
 * queue, results and counters, and a worker lets go of it while decoding.
 */
#include "render/sound_load_pool.h"

#include <algorithm>

namespace zeltra {

SoundLoadPool::SoundLoadPool(int workers) {
    // hardware_concurrency may return 0 when the count is unknown, hence the minimum of one.
    if (workers <= 0)
        workers = static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
    workers_.reserve(static_cast<size_t>(workers));
    for (int i = 0; i < workers; ++i)
        workers_.emplace_back([this] { Work(); });
}

SoundLoadPool::~SoundLoadPool() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
        // Jobs not yet begun are dropped; a decode under way still runs to its end before the
        // join.
        jobs_.clear();
    }
    jobReady_.notify_all();
    for (std::thread& worker : workers_)
        worker.join();
}

void SoundLoadPool::Submit(int slot, std::string path, std::shared_ptr<DecodedSound> sound) {
    bool wake = false;
    {
        std::lock_guard lock(mutex_);
        // The index is read before the result is appended, so it names the entry added on the next
        // line.
        jobs_.push_back({results_.size(), std::move(path), std::move(sound)});
        results_.push_back({slot, nullptr});
        // Waking a sleeping thread costs more than probing a file, and a decode takes several
        // probes' time: only wake another worker once the running ones fall behind.
        const int running = WorkerCount() - sleeping_ + waking_;
        // With four workers, two asleep and none waking, two are running, so the third queued job
        // wakes another.
        wake = sleeping_ > waking_ && static_cast<int>(jobs_.size()) > running;
        if (wake)
            ++waking_;
    }
    if (wake)
        jobReady_.notify_one();
}

void SoundLoadPool::WaitAll() {
    std::unique_lock lock(mutex_);
    // Submit may have left jobs queued while workers sleep, so all are called in now.
    if (!jobs_.empty())
        jobReady_.notify_all();
    allDone_.wait(lock, [this] { return finished_ == results_.size(); });
}

std::vector<SoundLoadPool::Result> SoundLoadPool::TakeResults() {
    std::lock_guard lock(mutex_);
    std::vector<Result> taken;
    if (finished_ != results_.size())
        return taken;
    taken.swap(results_);
    finished_ = 0;
    return taken;
}

void SoundLoadPool::Work() {
    std::unique_lock lock(mutex_);
    for (;;) {
        while (!stopping_ && jobs_.empty()) {
            ++sleeping_;
            jobReady_.wait(lock);
            --sleeping_;
            if (waking_ > 0)
                --waking_;
        }
        if (stopping_)
            return;
        Job job = std::move(jobs_.front());
        jobs_.pop_front();
        lock.unlock();

        std::shared_ptr<const DecodedSound> sound;
        if (job.sound && SoundDecoder::DecodeInto(job.path, *job.sound))
            sound = std::move(job.sound);

        lock.lock();
        // Looked up by index under the lock, because a Submit during the decode may have moved the
        // vector's storage.
        results_[job.index].sound = std::move(sound);
        if (++finished_ == results_.size())
            allDone_.notify_all();
    }
}

} // namespace zeltra
