/*
 * Finds the full tool's program file and replaces the running process with it, keeping the
 * caller's arguments. The tool's folder is put in the environment before the exec, because the new
 * program inherits what is set by then.
 */
#include "cli/full_tool_launch.h"

#include "cli/tool_folder.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <unistd.h>
#include <vector>

namespace zeltra::cli {

namespace fs = std::filesystem;

namespace {

constexpr const char* kFullToolName = "zeltra-cli-full";

} // namespace

fs::path FullToolPath(const fs::path& toolFolder) {
    const fs::path beside = toolFolder / kFullToolName;
    const fs::path installed = toolFolder.parent_path() / "libexec" / "zeltrix" / kFullToolName;
    std::error_code ec;
    // The installed copy is chosen only when nothing lies beside the tool, so a build tree runs
    // its own build.
    if (!fs::exists(beside, ec) && fs::exists(installed, ec))
        return installed;
    return beside;
}

int RunInFullTool(int argc, char** argv) {
    const fs::path folder = ToolFolder();
    const std::string program = FullToolPath(folder).string();
    ::setenv(kToolFolderVariable, folder.c_str(), 1);
    std::vector<char*> args(argv, argv + argc);
    args[0] = const_cast<char*>(program.c_str());
    args.push_back(nullptr);
    ::execv(program.c_str(), args.data());
    // Reached only when execv failed, since a successful call does not return.
    std::fprintf(stderr, "zeltra-cli: cannot start %s: %s\n", program.c_str(),
                 std::strerror(errno));
    return 127;
}

} // namespace zeltra::cli
