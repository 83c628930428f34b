#pragma once
// The user's own folder for the program's files when the program's folder cannot take them:
// $XDG_CONFIG_HOME/zeltrix, by default ~/.config/zeltrix. Nothing is created here.

#include <filesystem>

namespace zeltra {

std::filesystem::path UserConfigFolder();

// Where a program in `programFolder` keeps the user's files: beside itself when it runs from a
// folder of its own that it can write (the build tree, an unpacked copy); else, and always for
// an installed program (<prefix>/bin beside <prefix>/share/zeltrix, whoever runs it, root too),
// UserConfigFolder(). Nothing is created here.
std::filesystem::path DataFolderOf(const std::filesystem::path& programFolder);

} // namespace zeltra
