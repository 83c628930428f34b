#pragma once
// Rebuilds the score database's rows from an old score log: each entry is matched to the chart
// under a folder with its BMS-ID, title, artist and note counts, and recorded as a play.

#include "scores/score_database.h"

#include <cstdio>
#include <string>
#include <string_view>

namespace zeltra::cli {

// The charts the scores command looks at under a folder: the play list's and PMS charts.
inline constexpr std::string_view kScoreChartPatterns = "*.bms;*.bme;*.bml;*.pms";

struct ImportCount {
    int plays = 0;
    int charts = 0;
    int skipped = 0;
    int unreadLines = 0;
    int failedWrites = 0;
};

// Reports each skipped entry and each line that does not read on `report`; `now` stands for the
// plays' time, which the log does not keep.
ImportCount ImportScoreLog(const std::string& logText, const std::string& chartFolder,
                           ScoreDatabase& database, int64_t now, std::FILE* report);

} // namespace zeltra::cli
