#pragma once
// The play list's scores from the score database: a chart file's identity by its path while its
// size and time are those the database knows, else learnt from its bytes on a thread of its own
// (a chart moved or renamed, or never loaded here), then its best in the play mode the player
// plays now.
//
// UI thread, except the worker, which only reads files and hashes them.

#include "app/background_worker.h"
#include "app/play_list_columns.h"
#include "scores/score_database.h"

#include <functional>
#include <optional>
#include <string>
#include <unordered_set>
#include <utility>
#include <vector>

namespace zeltra {

// Of the chart's bests, the one for this LN mode and these windows, whichever sides played it:
// the best lamp, then the best EX score. Nothing when none was played so.
std::optional<BestScore> BestInMode(const std::vector<ModeBest>& bests, int32_t longNoteMode,
                                    bool judgeInMs);

class PlayListLookup {
public:
    // `mode`: the LN mode and windows in force now. `learnt`: some files were identified, their
    // scores should be looked up again.
    PlayListLookup(ScoreDatabase& database, std::function<std::pair<int32_t, bool>()> mode,
                   std::function<void()> learnt);
    PlayListLookup(const PlayListLookup&) = delete;
    PlayListLookup& operator=(const PlayListLookup&) = delete;

    std::optional<BestScore> operator()(const std::string& path);
    // Blocks until every file asked about so far is identified (tests, benches).
    void FinishLearning();

private:
    using Learnt = std::pair<ChartFileStamp, ChartIdentity>;
    void TakeLearnt(std::vector<Learnt> learnt);

    ScoreDatabase& database_;
    std::function<std::pair<int32_t, bool>()> mode_;
    std::function<void()> learnt_;
    std::unordered_set<std::string> asked_;
    // Last: it stops before what it reports to goes.
    BackgroundWorker<ChartFileStamp, Learnt> worker_;
};

} // namespace zeltra
