#pragma once
// A job that holds its worker until the test opens the gate: keeps a load pool busy for as long
// as a test needs, without sleeping.

#include <condition_variable>
#include <functional>
#include <mutex>

namespace zeltra::test {

class Gate {
public:
    std::function<void()> Job() {
        return [this] {
            std::unique_lock lock(mutex_);
            entered_ = true;
            changed_.notify_all();
            changed_.wait(lock, [this] { return open_; });
        };
    }
    void WaitEntered() {
        std::unique_lock lock(mutex_);
        changed_.wait(lock, [this] { return entered_; });
    }
    void Open() {
        std::lock_guard lock(mutex_);
        open_ = true;
        changed_.notify_all();
    }

private:
    std::mutex mutex_;
    std::condition_variable changed_;
    bool entered_ = false;
    bool open_ = false;
};

} // namespace zeltra::test
