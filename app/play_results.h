#pragma once
// The end of a play the user played, on the window side: the play goes to the score store, and
// the result view shows it beside the best kept before. A store that fails, or could not be
// opened, is told once; the score log never depends on it.

#include "app/result_view.h"
#include "app/string_table.h"
#include "base/log_service.h"
#include "chart/chart.h"
#include "engine/engine_ports.h"
#include "scores/score_store.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace zeltra {

// The chart loader's digest: the score database's identity of the file's bytes.
ChartDigest DigestOfChartBytes(std::string_view bytes);

// Seconds since 1970, UTC.
int64_t SecondsNow();

class PlayResultsPresenter final : public PlayResults {
public:
    PlayResultsPresenter(Log& log, ResultView& view, UiLanguage language,
                         std::function<int64_t()> now = SecondsNow)
        : log_(log), view_(view), language_(language), now_(std::move(now)) {}

    // Where plays are kept; none: they are only shown.
    void SetStore(ScoreStore* store) { store_ = store; }
    // The store could not be opened: logged now, and shown with the next result.
    void StoreUnusable(const std::string& reason);
    // What the store's opening has to tell (a damaged file set aside): the same way.
    void StoreNotice(const std::string& text);

    void Started() override { view_.Dismiss(); }
    void Finished(const PlayOutcome& outcome) override;

    // After a play was kept in the store (or tried to be).
    std::function<void()> onRecorded;

    // Esc closes the view; other keys go on to the key commands. Whether it took the key.
    bool KeyDown(int key);

private:
    // `text` the first time it comes, empty after.
    std::string Once(const std::string& text);

    Log& log_;
    ResultView& view_;
    UiLanguage language_;
    std::function<int64_t()> now_;
    ScoreStore* store_ = nullptr;
    std::string pending_; // what the next result tells of the store
    std::string told_;
};

} // namespace zeltra
