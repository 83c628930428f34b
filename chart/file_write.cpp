#include "chart/file_write.h"

#include <atomic>
#include <cerrno>
#include <charconv>
#include <csignal>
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

bool AllDigits(std::string_view text) {
    if (text.empty())
        return false;
    for (char c : text)
        if (c < '0' || c > '9')
            return false;
    return true;
}

// A process id: digits only, above 0.
std::optional<long> Number(std::string_view digits) {
    long value = 0;
    if (!AllDigits(digits))
        return std::nullopt;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
    if (error != std::errc() || end != digits.data() + digits.size() || value <= 0)
        return std::nullopt;
    return value;
}

bool EndsWithNoCase(std::string_view text, std::string_view end) {
    if (text.size() < end.size())
        return false;
    text.remove_prefix(text.size() - end.size());
    for (size_t i = 0; i < end.size(); ++i) {
        const char c = text[i] >= 'A' && text[i] <= 'Z' ? static_cast<char>(text[i] + 32) : text[i];
        if (c != end[i])
            return false;
    }
    return true;
}

bool Running(long pid) {
    return ::kill(static_cast<pid_t>(pid), 0) == 0 || errno == EPERM;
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

std::optional<long> TemporaryOwner(std::string_view fileName) {
    // ".NAME.PID.N.tmp"
    if (fileName.size() > 1 && fileName.front() == '.' && fileName.ends_with(kTemporaryEnd)) {
        std::string_view rest = fileName.substr(1, fileName.size() - 1 - kTemporaryEnd.size());
        const size_t counterDot = rest.rfind('.');
        if (counterDot != std::string_view::npos && AllDigits(rest.substr(counterDot + 1))) {
            rest = rest.substr(0, counterDot);
            const size_t pidDot = rest.rfind('.');
            if (pidDot != std::string_view::npos && pidDot > 0)
                if (const auto pid = Number(rest.substr(pidDot + 1)))
                    return pid;
        }
    }
    // "NAME.zxl.tmpPID", "NAME.zxd.tmpPID"
    const size_t tmp = fileName.rfind(kTemporaryEnd);
    if (tmp == std::string_view::npos || tmp == 0)
        return std::nullopt;
    const std::string_view name = fileName.substr(0, tmp);
    if (name.size() <= 4 || !(EndsWithNoCase(name, ".zxl") || EndsWithNoCase(name, ".zxd")))
        return std::nullopt;
    return Number(fileName.substr(tmp + kTemporaryEnd.size()));
}

std::vector<std::string> RemoveStaleTemporaries(const fs::path& folder) {
    std::vector<std::string> removed;
    std::error_code ec;
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        const std::optional<long> owner = TemporaryOwner(name);
        std::error_code statusError;
        if (!owner || Running(*owner) || !it->is_regular_file(statusError) ||
            it->is_symlink(statusError))
            continue;
        if (fs::remove(it->path(), statusError))
            removed.push_back(name);
    }
    return removed;
}

} // namespace zeltra
