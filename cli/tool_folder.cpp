/*
 * Finds the tool's folder; an environment variable that is set but empty counts as unset.
 */
#include "cli/tool_folder.h"

#include "base/shipped_folders.h"

#include <cstdlib>

namespace zeltra::cli {

std::filesystem::path ToolFolder() {
    if (const char* folder = std::getenv(kToolFolderVariable); folder && *folder)
        return folder;
    return ExecutableFolder();
}

} // namespace zeltra::cli
