#pragma once
// What the play list shows beyond its twelve fields: each chart file's details (subtitle,
// difficulty, ...) and its banner. A list read from a list file does not know them, so they are
// read from the chart files the first time a line or a selection asks, on a thread of its own,
// and kept for the run.
//
// UI thread, except the worker, which only reads files and decodes pictures.

#include "app/background_worker.h"
#include "chart/chart_details.h"

#include <QImage>

#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <utility>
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
    ChartHeaderCache(const ChartHeaderCache&) = delete;
    ChartHeaderCache& operator=(const ChartHeaderCache&) = delete;

    // What is known of the chart file at `path`; null until it has been read (the read starts
    // now). A file that cannot be read is known as one without details.
    const ChartHeaderInfo* Of(const std::string& path);
    // Blocks until every file asked about so far is read and taken in (tests).
    void FinishReading();

private:
    using Read = std::pair<std::string, ChartHeaderInfo>;
    void TakeRead(std::vector<Read> read);

    std::function<void()> arrived_;
    std::unordered_map<std::string, std::unique_ptr<ChartHeaderInfo>> known_;
    std::unordered_set<std::string> asked_;
    // Last: it stops before what it reports to goes.
    BackgroundWorker<std::string, Read> worker_;
};

} // namespace zeltra
