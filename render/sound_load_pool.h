#pragma once
// Worker threads that decode sound files in the background while a chart loads, so that a
// chart with hundreds of keysounds loads in the time of its largest files.
//
// UI thread: Submit, WaitAll, TakeResults. The workers touch only the queue and the results.

#include "render/sound_decoder.h"

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace zeltra {

class SoundLoadPool {
public:
    struct Result {
        int slot = 0;
        std::shared_ptr<const DecodedSound> sound; // null when decoding failed
    };

    // 0 workers: one per hardware thread.
    explicit SoundLoadPool(int workers = 0);
    ~SoundLoadPool();
    SoundLoadPool(const SoundLoadPool&) = delete;
    SoundLoadPool& operator=(const SoundLoadPool&) = delete;

    // Queues the decode of `path` into `sound`, a buffer from SoundDecoder::Allocate. Buffers
    // are allocated by the caller so that the workers do not contend for the heap.
    void Submit(int slot, std::string path, std::shared_ptr<DecodedSound> sound);
    // Blocks until every submitted file has been decoded (or has failed).
    void WaitAll();
    // The finished results in the order they were submitted; the pool is empty afterwards.
    // Call after WaitAll.
    std::vector<Result> TakeResults();
    int WorkerCount() const { return static_cast<int>(workers_.size()); }

private:
    struct Job {
        size_t index = 0;
        std::string path;
        std::shared_ptr<DecodedSound> sound;
    };

    void Work();

    std::mutex mutex_;
    std::condition_variable jobReady_;
    std::condition_variable allDone_;
    std::deque<Job> jobs_;
    std::vector<Result> results_;
    size_t finished_ = 0;
    // For deciding whether a submit wakes a worker; only a guide, as wake-ups may be spurious.
    int sleeping_ = 0; // workers waiting for a job
    int waking_ = 0;   // of those, notified and not yet running
    bool stopping_ = false;
    std::vector<std::thread> workers_;
};

} // namespace zeltra
