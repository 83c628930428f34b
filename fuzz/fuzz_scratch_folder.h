#pragma once
// A private folder for what a harness must write as a real file, made once per process and
// removed with everything in it when the process exits.

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

namespace zeltra::fuzz {

class ScratchFolder {
public:
    ScratchFolder() {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "zeltra-fuzz-XXXXXX").string();
        if (::mkdtemp(pattern.data()) == nullptr) {
            std::perror("zeltra fuzz scratch folder");
            std::abort();
        }
        path_ = pattern;
    }
    ~ScratchFolder() {
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;

    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path path_;
};

// `name` inside this process's scratch folder.
inline std::string ScratchFile(const std::string& name) {
    static const ScratchFolder folder;
    return (folder.path() / name).string();
}

} // namespace zeltra::fuzz
