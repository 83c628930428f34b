#pragma once
// The score log "zxqscore.txt" in the data folder: each scored play appends its lines.

#include "engine/engine_ports.h"

#include <filesystem>

namespace zeltra {

class ScoreLogFile final : public ScoreLog {
public:
    explicit ScoreLogFile(std::filesystem::path path) : path_(std::move(path)) {}
    // Lines end in CR LF, in the 8-bit encoding the other files use. A log that cannot be
    // opened is skipped: the play's results still show in the debug box.
    void Append(const std::vector<std::string>& lines) override;
    const std::filesystem::path& Path() const { return path_; }

private:
    std::filesystem::path path_;
};

} // namespace zeltra
