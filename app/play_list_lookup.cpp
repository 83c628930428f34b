/*
 * Answers a chart's path with its best score in the current play mode. The call operator stamps
 * the file and asks the database for the identity under that stamp; if there is none, it queues
 * the file for the worker and answers nothing for now. TakeLearnt later stores the identities and
 * calls learnt_, so that the owner can ask again.
 */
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
        // The lamp decides first: a better lamp with EX 800 beats a lesser one with EX 1200. On a
        // full tie the earlier record stays.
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
      worker_(
          [](const ChartFileStamp& stamp) -> std::optional<Learnt> {
              const auto bytes = ReadFileBytes(stamp.path);
              if (!bytes)
                  return std::nullopt;
              return Learnt{stamp, IdentityOfBytes(*bytes)};
          },
          [this](std::vector<Learnt> learnt) { TakeLearnt(std::move(learnt)); }, 100) {}

std::optional<BestScore> PlayListLookup::operator()(const std::string& path) {
    if (!database_.IsOpen())
        return std::nullopt;
    const std::optional<ChartFileStamp> stamp = StampOfFile(path);
    if (!stamp)
        return std::nullopt;
    if (const auto identity = database_.KnownIdentity(*stamp)) {
        // The mode is read at each call, so a changed mode takes effect at the next lookup.
        const auto [lnMode, inMs] = mode_();
        return BestInMode(database_.BestOfChart(identity->sha256), lnMode, inMs);
    }
    // Learnt once a run: a file that cannot be read is not asked for again and again.
    if (asked_.insert(path).second)
        worker_.Ask(*stamp);
    return std::nullopt;
}

void PlayListLookup::TakeLearnt(std::vector<Learnt> learnt) {
    // Stored before learnt_ is called, since the lookups it sets off need these identities.
    for (const auto& [stamp, identity] : learnt)
        database_.RememberFile(stamp, identity);
    if (learnt_)
        learnt_();
}

void PlayListLookup::FinishLearning() {
    worker_.Finish();
}

} // namespace zeltra
