#include "app/score_log_file.h"

#include "chart/text_encode.h"

#include <fstream>

namespace zeltra {

void ScoreLogFile::Append(const std::vector<std::string>& lines) {
    std::string text;
    for (const std::string& line : lines)
        text += EncodeForFile(line) + "\r\n";
    // One write of the whole block, so that two plays' lines never interleave.
    std::ofstream out(path_, std::ios::binary | std::ios::app);
    if (out)
        out.write(text.data(), static_cast<std::streamsize>(text.size()));
}

} // namespace zeltra
