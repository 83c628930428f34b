// An old score log handed to the import is whatever the user has: any bytes must read without a
// crash, every entry it gives must be whole (its counts not negative), and each problem named
// must point into the text.

#include "scores/score_log_reader.h"

#include <algorithm>
#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace zeltra;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const ScoreLogReading reading = ReadScoreLog(text);
    const auto lines = static_cast<int>(std::count(text.begin(), text.end(), '\n')) + 1;
    for (const ScoreLogEntry& entry : reading.entries) {
        if (entry.line < 1 || entry.line > lines)
            std::abort();
        for (const ScoreLogPlayer& p : entry.players)
            if (p.fGreat < 0 || p.great < 0 || p.good < 0 || p.bad < 0 || p.poor < 0)
                std::abort();
    }
    for (const ScoreLogProblem& problem : reading.problems)
        if (problem.line < 1 || problem.line > lines)
            std::abort();
    return 0;
}
