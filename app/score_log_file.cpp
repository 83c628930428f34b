#include "app/score_log_file.h"

#include "chart/file_write.h"
#include "chart/text_encode.h"

namespace zeltra {

void ScoreLogFile::Append(const std::vector<std::string>& lines) {
    std::string text;
    for (const std::string& line : lines)
        text += EncodeForFile(line) + "\r\n";
    // One write of the whole block, so that two plays' lines never interleave.
    if (!AppendFileWhole(path_, text))
        log_.WriteLog(WriteFailedLine(path_));
}

} // namespace zeltra
