#include "app/chart_header_cache.h"

#include "app/header_picture.h"
#include "chart/chart_summary_reader.h"

namespace zeltra {

ChartHeaderCache::ChartHeaderCache(std::function<void()> arrived)
    : arrived_(std::move(arrived)), worker_([this] { Work(); }) {
    poll_.setInterval(30);
    QObject::connect(&poll_, &QTimer::timeout, [this] { TakeRead(); });
}

ChartHeaderCache::~ChartHeaderCache() {
    {
        std::lock_guard lock(mutex_);
        stop_ = true;
    }
    wake_.notify_all();
    worker_.join();
}

const ChartHeaderInfo* ChartHeaderCache::Of(const std::string& path) {
    if (path.empty())
        return nullptr;
    if (const auto found = known_.find(path); found != known_.end())
        return found->second.get();
    if (asked_.insert(path).second) {
        {
            std::lock_guard lock(mutex_);
            queue_.push_back(path);
            ++pending_;
        }
        wake_.notify_one();
        if (!poll_.isActive())
            poll_.start();
    }
    return nullptr;
}

void ChartHeaderCache::Work() {
    std::unique_lock lock(mutex_);
    while (true) {
        wake_.wait(lock, [this] { return stop_ || !queue_.empty(); });
        if (stop_)
            return;
        const std::string path = std::move(queue_.front());
        queue_.pop_front();
        lock.unlock();
        ChartHeaderInfo info;
        ChartSummary unused;
        if (loadBMS(path, unused, info.details))
            info.banner =
                ReadHeaderPicture(path, info.details.Banner, QSize(kBannerWidth, kBannerHeight));
        lock.lock();
        done_.emplace_back(path, std::move(info));
        --pending_;
        wake_.notify_all();
    }
}

void ChartHeaderCache::TakeRead() {
    std::vector<std::pair<std::string, ChartHeaderInfo>> done;
    bool idle = false;
    {
        std::lock_guard lock(mutex_);
        done.swap(done_);
        idle = pending_ == 0;
    }
    if (idle)
        poll_.stop();
    if (done.empty())
        return;
    for (auto& [path, info] : done)
        known_[path] = std::make_unique<ChartHeaderInfo>(std::move(info));
    if (arrived_)
        arrived_();
}

void ChartHeaderCache::FinishReading() {
    {
        std::unique_lock lock(mutex_);
        wake_.wait(lock, [this] { return pending_ == 0; });
    }
    TakeRead();
}

} // namespace zeltra
