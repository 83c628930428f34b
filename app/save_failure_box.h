#pragma once
// The message box that names the files the program could not save as it ends, with Retry (the
// user has made room, or made the folder writable) and Discard (end without them).

#include "app/exit_saves.h"
#include "app/string_table.h"

namespace zeltra {

class SaveFailureBox final : public SaveFailureNotice {
public:
    explicit SaveFailureBox(UiLanguage language) : language_(language) {}
    bool AskRetry(const std::vector<std::string>& files) override;

private:
    UiLanguage language_;
};

} // namespace zeltra
