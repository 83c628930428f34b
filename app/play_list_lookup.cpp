#include "app/play_list_lookup.h"

#include "base/regular_file.h"
#include "scores/chart_identity.h"

#include <tuple>

namespace zeltra {

std::optional<BestScore> BestInMode(const std::vector<ModeBest>& bests, int32_t longNoteMode,
                                    bool judgeInMs) {
    std::optional<BestScore> chosen;
    for (const ModeBest& m : bests) {
        if (m.mode.longNoteMode != longNoteMode || m.mode.judgeInMs != judgeInMs)
            continue;
        if (!chosen ||
            std::tie(m.best.lamp, m.best.exScore) > std::tie(chosen->lamp, chosen->exScore))
            chosen = m.best;
    }
    return chosen;
}

PlayListLookup::PlayListLookup(ScoreDatabase& database,
                               std::function<std::pair<int32_t, bool>()> mode,
                               std::function<void()> learnt)
    : database_(database), mode_(std::move(mode)), learnt_(std::move(learnt)),
      worker_([this] { Work(); }) {
    poll_.setInterval(100);
    QObject::connect(&poll_, &QTimer::timeout, [this] { TakeLearnt(); });
}

PlayListLookup::~PlayListLookup() {
    {
        std::lock_guard lock(mutex_);
        stop_ = true;
    }
    wake_.notify_all();
    worker_.join();
}

std::optional<BestScore> PlayListLookup::operator()(const std::string& path) {
    if (!database_.IsOpen())
        return std::nullopt;
    const std::optional<ChartFileStamp> stamp = StampOfFile(path);
    if (!stamp)
        return std::nullopt;
    if (const auto identity = database_.KnownIdentity(*stamp)) {
        const auto [lnMode, inMs] = mode_();
        return BestInMode(database_.BestOfChart(identity->sha256), lnMode, inMs);
    }
    // Learnt once a run: a file that cannot be read is not asked for again and again.
    if (asked_.insert(path).second) {
        {
            std::lock_guard lock(mutex_);
            queue_.push_back(*stamp);
            ++pending_;
        }
        wake_.notify_one();
        if (!poll_.isActive())
            poll_.start();
    }
    return std::nullopt;
}

void PlayListLookup::Work() {
    std::unique_lock lock(mutex_);
    while (true) {
        wake_.wait(lock, [this] { return stop_ || !queue_.empty(); });
        if (stop_)
            return;
        const ChartFileStamp stamp = queue_.front();
        queue_.pop_front();
        lock.unlock();
        std::optional<ChartIdentity> identity;
        if (const auto bytes = ReadFileBytes(stamp.path))
            identity = IdentityOfBytes(*bytes);
        lock.lock();
        if (identity)
            done_.emplace_back(stamp, std::move(*identity));
        --pending_;
        wake_.notify_all();
    }
}

void PlayListLookup::TakeLearnt() {
    std::vector<std::pair<ChartFileStamp, ChartIdentity>> done;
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
    for (const auto& [stamp, identity] : done)
        database_.RememberFile(stamp, identity);
    if (learnt_)
        learnt_();
}

void PlayListLookup::FinishLearning() {
    {
        std::unique_lock lock(mutex_);
        wake_.wait(lock, [this] { return pending_ == 0; });
    }
    TakeLearnt();
}

} // namespace zeltra
