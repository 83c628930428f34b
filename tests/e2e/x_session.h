#pragma once
// A running zeltra on the test's X server, driven and watched through xdotool.

#include <QPoint>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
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

// One running zeltra, ended when the test ends.
class Player {
public:
    Player(const std::string& program, const std::string& chart, const std::string& language) {
        PrivateRuntimeFolder();
        pid_ = fork();
        if (pid_ == 0) {
            setenv("SDL_AUDIODRIVER", "dummy", 1);
            setenv("XDG_RUNTIME_DIR", PrivateRuntimeFolder().c_str(), 1);
            setenv("ZELTRA_UI_LANGUAGE", language.c_str(), 1);
            unsetenv("QT_QPA_PLATFORM");
            if (chart.empty())
                execl(program.c_str(), program.c_str(), static_cast<char*>(nullptr));
            else
                execl(program.c_str(), program.c_str(), chart.c_str(), static_cast<char*>(nullptr));
            _exit(127);
        }
    }
    ~Player() {
        if (pid_ <= 0 || Exited())
            return;
        // A terminate request closes the window; should it not, the test still ends.
        kill(pid_, SIGTERM);
        for (int i = 0; i < 50; ++i) {
            if (Exited())
                return;
            std::this_thread::sleep_for(100ms);
        }
        kill(pid_, SIGKILL);
        waitpid(pid_, nullptr, 0);
    }
    bool Exited() {
        if (exited_)
            return true;
        int status = 0;
        exited_ = waitpid(pid_, &status, WNOHANG) == pid_;
        return exited_;
    }
    // The main window, once it is mapped. `--all`: its process and its name both, since the
    // play list window of the same process is mapped first.
    std::string Window() {
        for (int i = 0; i < 200 && window_.empty(); ++i) {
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
    // Waits until the caption satisfies `done`; false after `limit`.
    template <typename Done> bool WaitForCaption(Done done, std::chrono::seconds limit) {
        const auto end = std::chrono::steady_clock::now() + limit;
        while (std::chrono::steady_clock::now() < end) {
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
    pid_t pid_ = -1;
    bool exited_ = false;
    std::string window_;
};

} // namespace zeltra::e2e
