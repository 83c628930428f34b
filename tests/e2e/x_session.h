#pragma once
// A running zeltra on the test's X server, driven and watched through xdotool.

#include <QPoint>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace zeltra::e2e {

using namespace std::chrono_literals;

inline std::string Output(const std::string& command) {
    std::string out;
    if (FILE* pipe = popen((command + " 2>/dev/null").c_str(), "r")) {
        char buffer[512];
        while (fgets(buffer, sizeof buffer, pipe))
            out += buffer;
        pclose(pipe);
    }
    while (!out.empty() && (out.back() == '\n' || out.back() == '\r'))
        out.pop_back();
    return out;
}

// Polls `done` until it holds; false when `limit` passes first.
template <typename Done> bool WaitUntil(Done done, std::chrono::milliseconds limit) {
    const auto end = std::chrono::steady_clock::now() + limit;
    while (!done()) {
        if (std::chrono::steady_clock::now() > end)
            return false;
        std::this_thread::sleep_for(20ms);
    }
    return true;
}

// The last `lines` lines of a file.
inline std::string Tail(const std::filesystem::path& file, int lines = 20) {
    std::ifstream in(file, std::ios::binary);
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    size_t start = text.size();
    for (int n = 0; start > 0 && n <= lines;)
        n += text[--start] == '\n';
    return text.substr(start == 0 ? 0 : start + 1);
}

// How a child process ended, from its waitpid status.
inline std::string EndText(int status) {
    if (WIFEXITED(status))
        return "exited with status " + std::to_string(WEXITSTATUS(status));
    if (WIFSIGNALED(status))
        return "was killed by signal " + std::to_string(WTERMSIG(status)) + " (" +
               strsignal(WTERMSIG(status)) + ")";
    return "ended with wait status " + std::to_string(status);
}

// A runtime folder of the tests' own (mode 0700): a player started here never hands its
// command line to one the user runs meanwhile, nor takes theirs.
inline const std::string& PrivateRuntimeFolder() {
    static const std::string folder = [] {
        char name[] = "/tmp/zeltra-e2e-run-XXXXXX";
        const char* made = mkdtemp(name);
        return std::string(made ? made : "/tmp");
    }();
    return folder;
}

// The program copied into a folder of its own, removed again when the test ends: the files it
// writes beside itself (settings, keys, score log, lists) come from and go to this run alone.
class ProgramCopy {
public:
    explicit ProgramCopy(const std::string& name)
        : folder_(std::filesystem::temp_directory_path() /
                  ("zeltra-" + name + "-" + std::to_string(getpid()))) {
        std::filesystem::remove_all(folder_);
        std::filesystem::create_directories(folder_);
        std::filesystem::copy_file(ZELTRA_APP, Program());
    }
    ~ProgramCopy() {
        std::error_code ec;
        std::filesystem::remove_all(folder_, ec);
    }
    ProgramCopy(const ProgramCopy&) = delete;
    ProgramCopy& operator=(const ProgramCopy&) = delete;

    const std::filesystem::path& Folder() const { return folder_; }
    std::filesystem::path Program() const { return folder_ / "zeltra"; }

private:
    std::filesystem::path folder_;
};

// One running zeltra, ended when the test ends. Its stderr goes to a file of its own, so that a
// failure can say how the player ended and what it said last (Report()).
class Player {
public:
    Player(const std::string& program, const std::string& chart, const std::string& language) {
        PrivateRuntimeFolder();
        char name[] = "/tmp/zeltra-e2e-stderr-XXXXXX";
        const int err = mkstemp(name);
        if (err >= 0)
            stderrFile_ = name;
        pid_ = fork();
        if (pid_ == 0) {
            if (err >= 0)
                dup2(err, STDERR_FILENO);
            setenv("SDL_AUDIODRIVER", "dummy", 1);
            setenv("XDG_RUNTIME_DIR", PrivateRuntimeFolder().c_str(), 1);
            setenv("ZELTRA_UI_LANGUAGE", language.c_str(), 1);
            unsetenv("QT_QPA_PLATFORM");
            if (chart.empty())
                execl(program.c_str(), program.c_str(), static_cast<char*>(nullptr));
            else
                execl(program.c_str(), program.c_str(), chart.c_str(), static_cast<char*>(nullptr));
            std::fprintf(stderr, "cannot start %s: %s\n", program.c_str(), std::strerror(errno));
            _exit(127);
        }
        if (err >= 0)
            close(err);
    }
    ~Player() {
        End();
        std::error_code ec;
        if (!stderrFile_.empty())
            std::filesystem::remove(stderrFile_, ec);
    }
    Player(const Player&) = delete;
    Player& operator=(const Player&) = delete;

    bool Exited() {
        if (exited_ || pid_ <= 0)
            return true;
        exited_ = waitpid(pid_, &status_, WNOHANG) == pid_;
        return exited_;
    }
    // Waits up to `limit` for the player to end by itself.
    bool WaitForExit(std::chrono::milliseconds limit) {
        return WaitUntil([this] { return Exited(); }, limit);
    }
    // For every failure message: whether the player still runs or how it ended, and the end of
    // its stderr.
    std::string Report() {
        std::string state = "the player ";
        if (pid_ <= 0)
            state += "could not be started";
        else if (!Exited())
            state += "still runs";
        else
            state += EndText(status_);
        const std::string tail = stderrFile_.empty() ? "" : Tail(stderrFile_);
        return "\n[" + state +
               (tail.empty() ? "; its stderr is empty]" : "; its stderr ends:\n" + tail + "]");
    }
    // The main window, once it is mapped. `--all`: its process and its name both, since the
    // play list window of the same process is mapped first.
    std::string Window() {
        const auto end = std::chrono::steady_clock::now() + 20s;
        while (window_.empty() && !Exited() && std::chrono::steady_clock::now() < end) {
            window_ = Output("xdotool search --all --onlyvisible --pid " + std::to_string(pid_) +
                             " --name 'Zeltrix'");
            if (const size_t line = window_.find('\n'); line != std::string::npos)
                window_.resize(line);
            if (window_.empty())
                std::this_thread::sleep_for(100ms);
        }
        return window_;
    }
    std::string Caption() { return Output("xdotool getwindowname " + Window()); }
    // Waits until the caption satisfies `done`; false after `limit`, or at once when the player
    // has ended.
    template <typename Done> bool WaitForCaption(Done done, std::chrono::seconds limit) {
        const auto end = std::chrono::steady_clock::now() + limit;
        while (std::chrono::steady_clock::now() < end && !Exited()) {
            if (done(Caption()))
                return true;
            std::this_thread::sleep_for(10ms);
        }
        return false;
    }
    // The window's top left on the screen.
    QPoint Origin() {
        const std::string geometry = Output("xdotool getwindowgeometry " + Window());
        int x = 0, y = 0;
        const size_t at = geometry.find("Position: ");
        if (at != std::string::npos)
            std::sscanf(geometry.c_str() + at, "Position: %d,%d", &x, &y);
        return {x, y};
    }
    void Click(int x, int y) {
        Output("xdotool mousemove --window " + Window() + " " + std::to_string(x) + " " +
               std::to_string(y) + " click 1");
    }

private:
    // A terminate request closes the window; should it not, the test still ends.
    void End() {
        if (Exited())
            return;
        kill(pid_, SIGTERM);
        if (WaitForExit(5s))
            return;
        kill(pid_, SIGKILL);
        waitpid(pid_, &status_, 0);
        exited_ = true;
    }

    pid_t pid_ = -1;
    bool exited_ = false;
    int status_ = 0;
    std::string stderrFile_;
    std::string window_;
};

} // namespace zeltra::e2e
