#pragma once
// The user's own folder for the program's files when the program's folder cannot take them:
// $XDG_CONFIG_HOME/zeltrix, by default ~/.config/zeltrix. Nothing is created here.

#include <filesystem>

namespace zeltra {

std::filesystem::path UserConfigFolder();

} // namespace zeltra
