#pragma once
// The score log "zxqscore.txt" in the data folder: each scored play appends its lines.

#include "base/log_service.h"
#include "engine/engine_ports.h"

#include <filesystem>

namespace zeltra {

class ScoreLogFile final : public ScoreLog {
public:
    ScoreLogFile(std::filesystem::path path, Log& log) : path_(std::move(path)), log_(log) {}
    // Lines end in CR LF, in the 8-bit encoding the other files use. The block goes in whole or
    // not at all; a failure is logged with the file's name, and the play's results still show in
    // the debug box.
    void Append(const std::vector<std::string>& lines) override;
    const std::filesystem::path& Path() const { return path_; }

private:
    std::filesystem::path path_;
    Log& log_;
};

} // namespace zeltra
