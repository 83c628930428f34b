/*
 * Runs submitted jobs on worker threads that take them from one queue in order of submission. The
 * queue, the running count and the stop flag share one mutex; workers sleep until a job or the
 * stop arrives, waiters until the queue is empty and nothing runs.
 */
#include "audio/file_load_pool.h"

#include <algorithm>

namespace zeltra {

FileLoadPool::FileLoadPool(int workers)
    : workerCount_(workers > 0
                       ? workers
                       : static_cast<int>(std::max(1u, std::thread::hardware_concurrency()))) {}

FileLoadPool::~FileLoadPool() {
    {
        std::lock_guard lock(mutex_);
        // Set under the lock, so a worker just about to wait cannot miss the stop.
        stopping_ = true;
        jobs_.clear();
    }
    jobReady_.notify_all();
    for (std::thread& worker : workers_)
        worker.join();
}

void FileLoadPool::Submit(std::function<void()> job) {
    if (!job)
        return;
    {
        std::lock_guard lock(mutex_);
        jobs_.push_back(std::move(job));
    }
    // Started here rather than with the pool, which the program keeps for its whole run.
    if (workers_.empty()) {
        workers_.reserve(static_cast<size_t>(workerCount_));
        for (int i = 0; i < workerCount_; ++i)
            workers_.emplace_back([this] { Work(); });
    }
    jobReady_.notify_one();
}

void FileLoadPool::Cancel() {
    std::lock_guard lock(mutex_);
    jobs_.clear();
    // With jobs still running, the last one to finish wakes the waiters instead.
    if (Idle())
        idle_.notify_all();
}

bool FileLoadPool::WaitIdle(std::chrono::milliseconds timeout) {
    std::unique_lock lock(mutex_);
    return idle_.wait_for(lock, timeout, [this] { return Idle(); });
}

void FileLoadPool::WaitIdle() {
    std::unique_lock lock(mutex_);
    idle_.wait(lock, [this] { return Idle(); });
}

void FileLoadPool::Work() {
    std::unique_lock lock(mutex_);
    for (;;) {
        jobReady_.wait(lock, [this] { return stopping_ || !jobs_.empty(); });
        if (stopping_)
            return;
        std::function<void()> job = std::move(jobs_.front());
        jobs_.pop_front();
        // Counted under the same lock as the pop, so the pool never looks idle between the two.
        ++running_;
        lock.unlock();
        job();
        // What the job captured goes here, off the UI thread.
        job = nullptr;
        lock.lock();
        --running_;
        if (Idle())
            idle_.notify_all();
    }
}

} // namespace zeltra
