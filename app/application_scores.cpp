// The Application's score database: opened at start, where plays are kept and scores shown.

#include "app/application.h"

namespace zeltra {

void Application::OpenScores() {
    scores_ = std::make_unique<ScoreDatabase>(start_.dataFolder / kScoreDatabaseName);
    // A database that could not be opened tries again at the next play's row.
    playResults_->SetStore(scores_.get());
    const std::string& message = scores_->OpenMessage();
    if (message.empty())
        return;
    if (scores_->IsOpen())
        playResults_->StoreNotice(message); // a damaged file set aside, a new one started
    else
        playResults_->StoreUnusable(message);
}

} // namespace zeltra
