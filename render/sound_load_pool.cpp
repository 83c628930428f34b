#include "render/sound_load_pool.h"

#include <algorithm>

namespace zeltra {

SoundLoadPool::SoundLoadPool(int workers) {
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
        jobs_.clear();
    }
    jobReady_.notify_all();
    for (std::thread& worker : workers_)
        worker.join();
}

void SoundLoadPool::Submit(int slot, std::string path) {
    {
        std::lock_guard lock(mutex_);
        jobs_.push_back({results_.size(), std::move(path)});
        results_.push_back({slot, nullptr});
    }
    jobReady_.notify_one();
}

void SoundLoadPool::WaitAll() {
    std::unique_lock lock(mutex_);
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
    for (;;) {
        Job job;
        {
            std::unique_lock lock(mutex_);
            jobReady_.wait(lock, [this] { return stopping_ || !jobs_.empty(); });
            if (stopping_)
                return;
            job = std::move(jobs_.front());
            jobs_.pop_front();
        }
        std::shared_ptr<const DecodedSound> sound = SoundDecoder::Decode(job.path);
        bool done = false;
        {
            std::lock_guard lock(mutex_);
            results_[job.index].sound = std::move(sound);
            done = ++finished_ == results_.size();
        }
        if (done)
            allDone_.notify_all();
    }
}

} // namespace zeltra
