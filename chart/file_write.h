#pragma once
// Files written whole or not at all. The bytes go to a temporary file beside the target, reach
// the disk, and are renamed over it; a failure at any step removes the temporary and leaves the
// old file as it was. The temporaries are named ".NAME.PID.N.tmp", PID the writing process.

#include <filesystem>
#include <string>
#include <string_view>

namespace zeltra {

// A symbolic link is followed (the file it names changes, the link stays), and a file that
// exists keeps its permissions. False when the file could not be written.
bool WriteFileWhole(const std::filesystem::path& path, std::string_view bytes);

// The log line of a write that failed: "  Err: PATH could not be written; it stays as it was."
std::string WriteFailedLine(const std::filesystem::path& path);

// Appends `bytes` in one piece and flushes them to the disk. On a failure the file is cut back
// to its old length, and a file this call created is removed, so a full disk never leaves half a
// block behind.
bool AppendFileWhole(const std::filesystem::path& path, std::string_view bytes);

} // namespace zeltra
