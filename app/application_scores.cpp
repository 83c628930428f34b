// The Application's score database: opened at start, where plays are kept, and the scores the
// play list and the song information show.

#include "app/application.h"
#include "app/song_info_view.h"
#include "app/title_panel.h"
#include "engine/play_outcome.h"
#include "scores/clear_lamp.h"

namespace zeltra {

void Application::OpenScores() {
    scores_ = std::make_unique<ScoreDatabase>(start_.dataFolder / kScoreDatabaseName);
    // A database that could not be opened tries again at the next play's row.
    playResults_->SetStore(scores_.get());
    if (const std::string& message = scores_->OpenMessage(); !message.empty()) {
        if (scores_->IsOpen())
            playResults_->StoreNotice(message); // a damaged file set aside, a new one started
        else
            playResults_->StoreUnusable(message);
    }

    listLookup_ = std::make_unique<PlayListLookup>(
        *scores_,
        [this] {
            return std::pair<int32_t, bool>{options_.LongNoteMode, options_.JudgeInMs};
        },
        [this] { playListWindow_->ScoresChanged(); });
    playListWindow_->SetScoreLookup(
        [this](const std::string& path) { return (*listLookup_)(path); });
    controllerView_->onSongInfo = [this] { ChartShown(); };
    playResults_->onRecorded = [this] {
        playListWindow_->ScoresChanged();
        ShowChartBest();
    };
}

void Application::ChartShown() {
    const Chart& chart = *chart_;
    if (!chart.FileDigest.Sha256.empty() && scores_->IsOpen()) {
        if (const auto stamp = StampOfFile(chart.header.ChartPath))
            scores_->RememberFile(*stamp, {chart.FileDigest.Sha256, chart.FileDigest.Md5});
    }
    ShowChartBest();
}

void Application::ShowChartBest() {
    const Chart& chart = *chart_;
    std::optional<BestScore> best;
    if (!chart.FileDigest.Sha256.empty() && scores_->IsOpen())
        best =
            scores_->Best({chart.FileDigest.Sha256, chart.FileDigest.Md5}, PlayModeOf(*session_));
    const QString grade =
        best ? QString::fromUtf8(GradeName(GradeOf(best->exScore, best->totalNotes))) : QString();
    mainWindow_->titlePanel->songInfo->ShowBest(best, grade);
}

} // namespace zeltra
