// Where the user's files go: beside a program that runs from a folder of its own it can write,
// in the user's config folder for an installed one, whoever runs it.

#include "base/user_config_folder.h"

#include "tests/support/temp_dir.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace zeltra {
namespace {

namespace fs = std::filesystem;

TEST(UserConfigFolder, InstalledProgramsKeepTheUsersFilesInTheConfigFolder) {
    test::TempDir dir;
    const char* before = std::getenv("XDG_CONFIG_HOME");
    const std::string saved = before ? before : "";
    setenv("XDG_CONFIG_HOME", (dir.path() / "config").c_str(), 1);
    EXPECT_EQ(UserConfigFolder(), dir.path() / "config" / "zeltrix");

    const fs::path build = dir.path() / "build" / "app";
    fs::create_directories(build);
    EXPECT_EQ(DataFolderOf(build), build) << "a writable folder of its own";

    const fs::path bin = dir.path() / "usr" / "bin";
    fs::create_directories(bin);
    EXPECT_EQ(DataFolderOf(bin), bin) << "a bin folder without installed resources";
    fs::create_directories(dir.path() / "usr" / "share" / "zeltrix");
    EXPECT_EQ(DataFolderOf(bin), dir.path() / "config" / "zeltrix")
        << "installed: never beside the program, even when it could write there";

    if (before)
        setenv("XDG_CONFIG_HOME", saved.c_str(), 1);
    else
        unsetenv("XDG_CONFIG_HOME");
}

} // namespace
} // namespace zeltra
