#pragma once
// The list file (.zxl): a 20-byte header, the last index as a 32-bit signed number at offset 20,
// then each entry's twelve fields. Texts are a 16-bit byte count and 8-bit text, Bpm an IEEE
// single, every other field a 32-bit signed number; all little-endian.

#include "chart/chart.h"

#include <string>
#include <string_view>
#include <vector>

namespace zeltra {

inline constexpr std::string_view kListFileMagic = "Zeltrix Play List";
inline constexpr size_t kListHeaderSize = 24;
// Five empty texts, the float and six numbers: no entry takes fewer bytes.
inline constexpr size_t kMinEntrySize = 5 * 2 + 4 + 6 * 4;

struct ListFileRead {
    std::vector<ChartSummary> entries;
    // False when the count could not be read, was impossible, or fewer entries were whole than
    // it named.
    bool complete = false;
};

// Reads what `bytes` holds. The 20 header bytes are not examined and bytes after the last entry
// are ignored. Only whole entries are kept, so a lying count costs no more than the file backs.
ListFileRead ParseListFile(std::string_view bytes);
// The whole file, or nothing with complete false when it cannot be read.
ListFileRead ReadListFile(const std::string& path);

std::string EncodeListFile(const std::vector<ChartSummary>& entries);
// Written whole beside the target and renamed over it; false when that failed (the old file is
// then left as it was).
bool WriteListFile(const std::string& path, const std::vector<ChartSummary>& entries);

} // namespace zeltra
