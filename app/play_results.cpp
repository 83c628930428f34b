/*
 * Turns a finished play into a stored record and a result sheet. Texts about the store wait in
 * pending_ until the next Finished, which takes them over, tries to record the play and hands the
 * sheet to the view.
 */
#include "app/play_results.h"

#include "engine/play_outcome.h"
#include "scores/chart_identity.h"

#include <chrono>

namespace zeltra {

namespace {

constexpr int kEscapeKey = 27;

} // namespace

ChartDigest DigestOfChartBytes(std::string_view bytes) {
    const ChartIdentity identity = IdentityOfBytes(bytes);
    return {identity.sha256, identity.md5};
}

int64_t SecondsNow() {
    return std::chrono::duration_cast<std::chrono::seconds>(
               std::chrono::system_clock::now().time_since_epoch())
        .count();
}

void PlayResultsPresenter::StoreNotice(const std::string& text) {
    // A later call replaces a text still waiting, so one text at most reaches the sheet, though
    // each is logged.
    pending_ = text;
    log_.WriteLog(pending_);
}

void PlayResultsPresenter::StoreUnusable(const std::string& reason) {
    pending_ = ResultText(kResultStoreBroken, language_, reason);
    log_.WriteLog(pending_);
}

std::string PlayResultsPresenter::Once(const std::string& text) {
    if (text.empty() || text == told_)
        return {};
    told_ = text;
    return text;
}

void PlayResultsPresenter::Finished(const PlayOutcome& outcome) {
    std::optional<RecordOutcome> kept;
    std::string error = pending_;
    pending_.clear();
    // A chart not read from a file (no identity) has no row to keep.
    if (store_ && !outcome.chart.sha256.empty()) {
        kept = store_->Record(outcome.chart, outcome.mode, outcome.figures, now_());
        if (!kept->error.empty()) {
            // This play's own failure takes the place of the waiting text.
            error = ResultText(kResultNotKept, language_, kept->error);
            // Every failure is in the log; the view tells it the first time.
            log_.WriteLog(error);
        }
    }
    view_.Present(MakeResultSheet(outcome, kept, Once(error), language_));
    // Runs after a failed Record too, but not when the play was shown without trying the store.
    if (kept && onRecorded)
        onRecorded();
}

bool PlayResultsPresenter::KeyDown(int key) {
    if (key != kEscapeKey || !view_.Showing())
        return false;
    view_.Dismiss();
    return true;
}

} // namespace zeltra
