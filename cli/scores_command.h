#pragma once

#include <string>
#include <vector>

namespace zeltra::cli {

// zeltra-cli scores [CHART|FOLDER] [--db FILE]
//     every chart's best scores, one JSON line per chart (the database opened read-only)
// zeltra-cli scores --import-log LOG --charts FOLDER [--db FILE]
//     the score log's plays of the charts under FOLDER, recorded into the database
int RunScores(const std::vector<std::string>& args);

} // namespace zeltra::cli
