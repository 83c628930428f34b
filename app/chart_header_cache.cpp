/*
 * Answers from memory and leaves the slow reading to the worker: Of() asks for an unknown path,
 * the worker loads its header and banner, and TakeRead() stores the results on the UI thread and
 * reports them through the callback. The worker's function captures nothing, so the maps need no
 * lock.
 */
#include "app/chart_header_cache.h"

#include "app/header_picture.h"
#include "chart/chart_summary_reader.h"

namespace zeltra {

ChartHeaderCache::ChartHeaderCache(std::function<void()> arrived)
    : arrived_(std::move(arrived)),
      worker_(
          [](const std::string& path) -> std::optional<Read> {
              ChartHeaderInfo info;
              ChartSummary unused;
              if (loadBMS(path, unused, info.details))
                  info.banner = ReadHeaderPicture(path, info.details.Banner,
                                                  QSize(kBannerWidth, kBannerHeight));
              // Returned even when loading failed, so that the path becomes known and does not
              // stay null.
              return Read{path, std::move(info)};
          },
          [this](std::vector<Read> read) { TakeRead(std::move(read)); }, 30) {}

const ChartHeaderInfo* ChartHeaderCache::Of(const std::string& path) {
    if (path.empty())
        return nullptr;
    if (const auto found = known_.find(path); found != known_.end())
        return found->second.get();
    // insert() reports true only the first time, so repeated asking while a read is pending queues
    // it once.
    if (asked_.insert(path).second)
        worker_.Ask(path);
    return nullptr;
}

void ChartHeaderCache::TakeRead(std::vector<Read> read) {
    for (auto& [path, info] : read)
        known_[path] = std::make_unique<ChartHeaderInfo>(std::move(info));
    if (arrived_)
        arrived_();
}

void ChartHeaderCache::FinishReading() {
    worker_.Finish();
}

} // namespace zeltra
