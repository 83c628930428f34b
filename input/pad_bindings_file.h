#pragma once
// The controller bindings' file "zxpadcnf.txt", beside the key file: one binding a line,
//   GUID button 3 lane 11
//   GUID axis 0 lane 16          (a turntable)
//   GUID axis 1 + lane 16        (an axis pressed past half way)
//   GUID hat 0 up command play
// Blank lines and lines starting with '#' are skipped. Written whole or not at all.

#include "input/pad_bindings.h"

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace zeltra {

inline constexpr const char* kPadConfigFileName = "zxpadcnf.txt";

struct PadBindingsLoad {
    PadBindings bindings;
    bool found = false; // the file was there and readable
    // A log line for each line that is no binding; the others still load.
    std::vector<std::string> problems;
};

PadBindingsLoad ParsePadBindings(std::string_view text);
PadBindingsLoad LoadPadBindings(const std::filesystem::path& path);

std::string PadBindingsText(const PadBindings& bindings);
// False when the file could not be written; the old one then stays as it was.
bool SavePadBindings(const std::filesystem::path& path, const PadBindings& bindings);

} // namespace zeltra
