#pragma once
// What tells, without reading a chart file, that it is still the file it was: its size and its
// modification time.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

namespace zeltra {

struct ChartFileStamp {
    std::string path;
    int64_t size = 0;
    int64_t mtimeNs = 0; // nanoseconds since 1970
    bool operator==(const ChartFileStamp&) const = default;
};

// Nothing when `path` is no regular file.
std::optional<ChartFileStamp> StampOfFile(const std::filesystem::path& path);

} // namespace zeltra
