/*
 * Keeps the failed saves as pointers into the caller's list, so each round names and retries just
 * those, in their original order.
 */
#include "app/exit_saves.h"

namespace zeltra {

std::vector<std::string> RunExitSaves(const std::vector<ExitSave>& saves,
                                      SaveFailureNotice* notice) {
    std::vector<const ExitSave*> failed;
    for (const ExitSave& save : saves)
        if (!save.write())
            failed.push_back(&save);
    std::vector<std::string> files;
    for (;;) {
        // Rebuilt each round: once a retry clears the last failure, the empty list is returned
        // without another question.
        files.clear();
        for (const ExitSave* save : failed)
            files.push_back(save->file);
        if (failed.empty() || !notice || !notice->AskRetry(files))
            return files;
        std::vector<const ExitSave*> still;
        for (const ExitSave* save : failed)
            if (!save->write())
                still.push_back(save);
        failed = std::move(still);
    }
}

} // namespace zeltra
