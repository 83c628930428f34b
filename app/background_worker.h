#pragma once
// A thread of its own for slow work the UI thread asks for one piece at a time (reading and
// hashing chart files): the pieces are done in the order asked, and a timer on the UI thread
// hands what is done back through `done`, in batches. The worker never touches the caller's
// state; `done` runs on the UI thread only.

#include <QTimer>

#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <optional>
#include <thread>
#include <utility>
#include <vector>

namespace zeltra {

template <typename Request, typename Result> class BackgroundWorker {
public:
    // `work` runs on the worker; nothing means the piece gave nothing to hand back.
    using Work = std::function<std::optional<Result>(const Request&)>;
    using Done = std::function<void(std::vector<Result>)>;

    BackgroundWorker(Work work, Done done, int pollMs)
        : work_(std::move(work)), done_(std::move(done)), thread_([this] { Run(); }) {
        poll_.setInterval(pollMs);
        QObject::connect(&poll_, &QTimer::timeout, [this] { Take(); });
    }
    ~BackgroundWorker() {
        {
            std::lock_guard lock(mutex_);
            stop_ = true;
        }
        wake_.notify_all();
        thread_.join();
    }
    BackgroundWorker(const BackgroundWorker&) = delete;
    BackgroundWorker& operator=(const BackgroundWorker&) = delete;

    void Ask(Request request) {
        {
            std::lock_guard lock(mutex_);
            queue_.push_back(std::move(request));
            ++pending_;
        }
        wake_.notify_one();
        if (!poll_.isActive())
            poll_.start();
    }

    // Blocks until every piece asked for so far is done, then hands it back (tests, benches).
    void Finish() {
        {
            std::unique_lock lock(mutex_);
            wake_.wait(lock, [this] { return pending_ == 0; });
        }
        Take();
    }

private:
    void Run() {
        std::unique_lock lock(mutex_);
        while (true) {
            wake_.wait(lock, [this] { return stop_ || !queue_.empty(); });
            if (stop_)
                return;
            const Request request = std::move(queue_.front());
            queue_.pop_front();
            lock.unlock();
            std::optional<Result> result = work_(request);
            lock.lock();
            if (result)
                finished_.push_back(std::move(*result));
            --pending_;
            wake_.notify_all();
        }
    }

    void Take() {
        std::vector<Result> finished;
        bool idle = false;
        {
            std::lock_guard lock(mutex_);
            finished.swap(finished_);
            idle = pending_ == 0;
        }
        if (idle)
            poll_.stop();
        if (!finished.empty() && done_)
            done_(std::move(finished));
    }

    Work work_;
    Done done_;
    QTimer poll_;
    std::mutex mutex_;
    std::condition_variable wake_;
    std::deque<Request> queue_;
    std::vector<Result> finished_;
    size_t pending_ = 0;
    bool stop_ = false;
    std::thread thread_;
};

} // namespace zeltra
