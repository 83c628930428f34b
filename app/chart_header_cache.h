#pragma once
// What the play list shows beyond its twelve fields: each chart file's details (subtitle,
// difficulty, ...) and its banner. A list read from a list file does not know them, so they are
// read from the chart files the first time a line or a selection asks, on a thread of its own,
// and kept for the run.
//
// UI thread, except the worker, which only reads files and decodes pictures.

#include "chart/chart_details.h"

#include <QImage>
#include <QTimer>

#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace zeltra {

struct ChartHeaderInfo {
    ChartDetails details;
    // At most kBannerWidth x kBannerHeight, its proportions kept; null when the chart names none or
    // it cannot be read.
    QImage banner;
};

class ChartHeaderCache {
public:
    // The usual banner size: larger ones are scaled down to it.
    static constexpr int kBannerWidth = 300;
    static constexpr int kBannerHeight = 80;

    // `arrived`: some files were read, what shows them should be drawn again.
    explicit ChartHeaderCache(std::function<void()> arrived);
    ~ChartHeaderCache();
    ChartHeaderCache(const ChartHeaderCache&) = delete;
    ChartHeaderCache& operator=(const ChartHeaderCache&) = delete;

    // What is known of the chart file at `path`; null until it has been read (the read starts
    // now). A file that cannot be read is known as one without details.
    const ChartHeaderInfo* Of(const std::string& path);
    // Blocks until every file asked about so far is read and taken in (tests).
    void FinishReading();

private:
    void Work();
    void TakeRead();

    std::function<void()> arrived_;
    QTimer poll_;
    std::unordered_map<std::string, std::unique_ptr<ChartHeaderInfo>> known_;
    std::unordered_set<std::string> asked_;
    std::mutex mutex_;
    std::condition_variable wake_;
    std::deque<std::string> queue_;
    std::vector<std::pair<std::string, ChartHeaderInfo>> done_;
    size_t pending_ = 0;
    bool stop_ = false;
    std::thread worker_;
};

} // namespace zeltra
