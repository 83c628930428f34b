#pragma once
// Files written whole or not at all. The bytes go to a temporary file beside the target, reach
// the disk, and are renamed over it; a failure at any step removes the temporary and leaves the
// old file as it was. The temporaries are named ".NAME.PID.N.tmp" (PID the writing process), so
// that those a killed run left behind can be told apart and removed at the next start.

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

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

// The process that made the temporary named `fileName`: one of WriteFileWhole, or of the
// "NAME.zxl.tmpPID" and "NAME.zxd.tmpPID" form that list and record saves used before. Nothing
// for any other name.
std::optional<long> TemporaryOwner(std::string_view fileName);

// Removes from `folder` the temporaries whose process no longer runs, and returns their names.
// Those of running processes are in the middle of a save and stay, as does everything else.
std::vector<std::string> RemoveStaleTemporaries(const std::filesystem::path& folder);

} // namespace zeltra
