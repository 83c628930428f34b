#pragma once
// The parts of a path as charts and settings write them, with "\" or "/" between folders.

#include <string>
#include <string_view>

namespace zeltra {

// The part after the last "\" or "/".
std::string FileNameOf(std::string_view path);
// The part up to and including the last "\" or "/"; "" when there is none.
std::string FolderOf(std::string_view path);

} // namespace zeltra
