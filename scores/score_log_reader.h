#pragma once
// Reads back the score log "zxqscore.txt": one entry per scored play, from its "*BMS" line to
// its dashed line. A cut-short or garbled log gives every whole entry and names the lines that
// do not read.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace zeltra {

struct ScoreLogPlayer {
    int32_t fGreat = 0, great = 0, good = 0, bad = 0, poor = 0;
    double judgePoints = 0;
    double points = 0;
    int32_t JudgedCount() const { return fGreat + great + good + bad + poor; }
};

struct ScoreLogEntry {
    int line = 0; // of its "*BMS" line, from 1
    int32_t bmsId = 0;
    std::string genre, title, artist;
    int32_t playLevel = 0, rank = 0;
    std::array<int32_t, 2> totalNotes{};
    std::array<ScoreLogPlayer, 2> players{};
};

struct ScoreLogProblem {
    int line = 0;
    std::string reason;
};

struct ScoreLogReading {
    std::vector<ScoreLogEntry> entries;
    std::vector<ScoreLogProblem> problems;
};

// `text` as the file holds it (CP932 or UTF-8, CR LF or LF).
ScoreLogReading ReadScoreLog(std::string_view text);

} // namespace zeltra
