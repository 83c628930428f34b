#include "scores/chart_file_stamp.h"

#include <sys/stat.h>

namespace zeltra {

std::optional<ChartFileStamp> StampOfFile(const std::filesystem::path& path) {
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode))
        return std::nullopt;
    // Nanoseconds: a chart saved twice within a second at the same size still reads as changed.
    return ChartFileStamp{path.string(), int64_t(info.st_size),
                          int64_t(info.st_mtim.tv_sec) * 1000000000 + info.st_mtim.tv_nsec};
}

} // namespace zeltra
