#pragma once
// Finding charts under a folder: wildcard patterns such as "*.bms;*.bme;*.bml" that match without
// regard to case, as on the file systems charts are written on.

#include <string>
#include <string_view>
#include <vector>

namespace zeltra {

// The patterns of chart files, wherever charts are searched for: ".bml" is the same format too.
inline constexpr std::string_view kChartPatterns = "*.bms;*.bme;*.bml";

// "*" any run of characters, "?" one character, ASCII letters in any case. "*.*" matches every
// name, with a dot or not.
bool WildcardMatch(std::string_view pattern, std::string_view name);

// Appends folder + name for each regular file of `folder` (not a sub-folder, pipe or device; a
// link counts as what it leads to) that matches one of the ";"-separated patterns, pattern by
// pattern, names in byte order within each. `folder` is used as given, so it should end in "/".
void SearchFiles(const std::string& folder, std::string_view patterns,
                 std::vector<std::string>& FoundFiles);

// The folder's own matches, then those of each sub-folder not starting with "." (in name order),
// depth first. Linked folders are followed; a folder reached a second time (through another
// link, or a link back up the tree) is not walked again, so the walk ends and finds each file
// once. A folder that cannot be read contributes nothing.
void SearchFilesRecursive(std::string folder, std::string_view patterns,
                          std::vector<std::string>& FoundFiles);

} // namespace zeltra
