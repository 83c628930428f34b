/*
 * Moves a file aside under the first free name of at most 99, so that a new file can take the old
 * name. The rename refuses an existing target, so a taken name comes back as EEXIST and sends the
 * loop to the next number. Any other error ends the loop with the failure line in the log.
 */
#include "chart/unreadable_file.h"

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>

namespace zeltra {

namespace fs = std::filesystem;

namespace {

constexpr int kMostKept = 99;

// Renames without replacing what is there; false with errno EEXIST when `to` exists.
bool RenameNoReplace(const fs::path& from, const fs::path& to) {
    if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0)
        return true;
    // Any other error, EEXIST among them, is left in errno for the caller, which decides by it
    // whether to go on.
    if (errno != EINVAL && errno != ENOSYS)
        return false;
    // A file system without the flag: check, then rename.
    struct stat info {};
    // lstat does not follow links, so even a dangling link counts as a taken name.
    if (::lstat(to.c_str(), &info) == 0) {
        errno = EEXIST;
        return false;
    }
    return ::rename(from.c_str(), to.c_str()) == 0;
}

} // namespace

bool KeepUnreadableFile(const fs::path& path, const std::string& reason, Log& log) {
    std::error_code ec;
    if (!fs::is_regular_file(fs::symlink_status(path, ec)))
        return false;
    const std::string name = path.filename().string();
    for (int n = 1; n <= kMostKept; ++n) {
        fs::path kept = path;
        kept += n == 1 ? ".bad" : ".bad." + std::to_string(n);
        if (RenameNoReplace(path, kept)) {
            log.WriteLog("  Err: " + name + " could not be read (" + reason + "); kept as " +
                         kept.string());
            return true;
        }
        if (errno != EEXIST)
            break;
    }
    log.WriteLog("  Err: " + name + " could not be read (" + reason +
                 ") and could not be kept: " + path.string());
    return false;
}

} // namespace zeltra
