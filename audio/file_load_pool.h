#pragma once
// Worker threads that decode a chart's sound and picture files while the chart loads, so that a
// chart with hundreds of keysounds loads in the time of its largest files and the window goes
// on answering meanwhile.
//
// UI thread: every member function. Workers run the jobs and touch nothing else of the pool; a
// job hands its result over through what it captured, which its submitter reads once the pool
// is idle.

#include <chrono>
#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace zeltra {

class FileLoadPool {
public:
    // 0 workers: one per hardware thread. They start with the first job.
    explicit FileLoadPool(int workers = 0);
    // Jobs not yet started are dropped; running ones finish first.
    ~FileLoadPool();
    FileLoadPool(const FileLoadPool&) = delete;
    FileLoadPool& operator=(const FileLoadPool&) = delete;

    void Submit(std::function<void()> job);
    // Drops the jobs not yet started; the running ones finish on their own.
    void Cancel();
    // Waits until no job is queued or running, for at most `timeout`; true when none is.
    bool WaitIdle(std::chrono::milliseconds timeout);
    void WaitIdle();
    int WorkerCount() const { return workerCount_; }

private:
    void Work();
    bool Idle() const { return jobs_.empty() && running_ == 0; }

    std::mutex mutex_;
    std::condition_variable jobReady_;
    std::condition_variable idle_;
    std::deque<std::function<void()>> jobs_;
    int running_ = 0;
    bool stopping_ = false;
    int workerCount_;
    std::vector<std::thread> workers_;
};

} // namespace zeltra
