#pragma once
// Where a finished play's figures go and where the best before it comes from. The database
// (ScoreDatabase) is one; tests use a fake.

#include "scores/score_types.h"

#include <optional>
#include <string>

namespace zeltra {

struct RecordOutcome {
    // The best kept before this play, or nothing for the chart's first play in this mode.
    std::optional<BestScore> before;
    // What is kept now (before merged with the play); as before when the write failed.
    BestScore after;
    // Empty on success; otherwise what the user is told (the play's row is lost, nothing else).
    std::string error;
};

class ScoreStore {
public:
    virtual ~ScoreStore() = default;
    // The play's row, written in one transaction; `now` in seconds since 1970, UTC.
    virtual RecordOutcome Record(const ChartIdentity& chart, const PlayMode& mode,
                                 const PlayFigures& play, int64_t now) = 0;
    virtual std::optional<BestScore> Best(const ChartIdentity& chart, const PlayMode& mode) = 0;
};

} // namespace zeltra
