#include "chart/file_write.h"

#include <atomic>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace zeltra {

namespace fs = std::filesystem;

namespace {

constexpr std::string_view kTemporaryEnd = ".tmp";

bool WriteAll(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t written = ::write(fd, bytes.data(), bytes.size());
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
            return false;
        bytes.remove_prefix(static_cast<size_t>(written));
    }
    return true;
}

fs::path FolderOf(const fs::path& path) {
    return path.has_parent_path() ? path.parent_path() : fs::path(".");
}

// Opens a new file beside `target` that no one else uses; -1 when none can be made.
int CreateSibling(const fs::path& target, fs::path& made) {
    static std::atomic<unsigned> counter{0};
    for (int attempt = 0; attempt < 100; ++attempt) {
        made = FolderOf(target) /
               ("." + target.filename().string() + "." + std::to_string(::getpid()) + "." +
                std::to_string(counter++) + std::string(kTemporaryEnd));
        // The usual permissions through the umask, like any new file of the program.
        const int fd = ::open(made.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd >= 0 || errno != EEXIST)
            return fd;
    }
    return -1;
}

// The rename itself reaches the disk with the folder.
void SyncFolder(const fs::path& folder) {
    if (const int dir = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC); dir >= 0) {
        ::fsync(dir);
        ::close(dir);
    }
}

} // namespace

bool WriteFileWhole(const fs::path& path, std::string_view bytes) {
    std::error_code ec;
    fs::path target = path;
    if (fs::is_symlink(path, ec)) {
        const fs::path resolved = fs::weakly_canonical(path, ec);
        if (!ec)
            target = resolved;
    }
    fs::path temporary;
    const int fd = CreateSibling(target, temporary);
    if (fd < 0)
        return false;
    struct stat old {};
    bool ok = WriteAll(fd, bytes);
    if (ok && ::stat(target.c_str(), &old) == 0)
        ::fchmod(fd, old.st_mode & 07777);
    ok = ok && ::fsync(fd) == 0;
    ok = ::close(fd) == 0 && ok;
    ok = ok && ::rename(temporary.c_str(), target.c_str()) == 0;
    if (!ok) {
        ::unlink(temporary.c_str());
        return false;
    }
    SyncFolder(FolderOf(target));
    return true;
}

std::string WriteFailedLine(const fs::path& path) {
    return "  Err: " + path.string() + " could not be written; it stays as it was.";
}

bool AppendFileWhole(const fs::path& path, std::string_view bytes) {
    bool created = false;
    // Non-blocking: a pipe under this name without a reader fails at once instead of holding the
    // end of the play.
    int fd = ::open(path.c_str(), O_WRONLY | O_APPEND | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0 && errno == ENOENT) {
        fd = ::open(path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_EXCL | O_NONBLOCK | O_CLOEXEC,
                    0666);
        created = fd >= 0;
    }
    if (fd < 0)
        return false;
    struct stat before {};
    bool ok = ::fstat(fd, &before) == 0 && S_ISREG(before.st_mode);
    ok = ok && WriteAll(fd, bytes) && ::fsync(fd) == 0;
    if (!ok && S_ISREG(before.st_mode))
        (void)::ftruncate(fd, before.st_size);
    ok = ::close(fd) == 0 && ok;
    if (!ok && created)
        ::unlink(path.c_str());
    return ok;
}

} // namespace zeltra
