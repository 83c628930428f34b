#pragma once
// Hands a command line to zeltra-cli-full, which links the drawing and sound layers that the
// chart commands do without.

#include <filesystem>

namespace zeltra::cli {

// zeltra-cli-full beside `toolFolder` (the build tree) or in <prefix>/libexec/zeltrix for a tool
// in <prefix>/bin; the first when neither has it.
std::filesystem::path FullToolPath(const std::filesystem::path& toolFolder);

// Replaces this process with zeltra-cli-full running the same arguments. Returns only when that
// fails, after saying why, with the exit code to end with.
int RunInFullTool(int argc, char** argv);

} // namespace zeltra::cli
