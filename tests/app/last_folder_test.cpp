/*
 * Walks one LastFolder through an absolute, an empty and a relative chart path, then a missing
 * folder; each step builds on the state before.
 */
#include "app/last_folder.h"

#include "tests/support/temp_dir.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace zeltra {
namespace {

TEST(LastFolder, DialogsStartBesideTheLastChartWhileItsFolderExists) {
    test::TempDir dir;
    const std::string current = std::filesystem::current_path().string();
    const std::string songs = (dir.path() / "songs").string();
    dir.Write("songs/a.bms", "");
    LastFolder last;
    EXPECT_EQ(last.StartFolder(), current) << "no chart yet";

    last.ChartOpened(songs + "/a.bms");
    EXPECT_EQ(last.Folder(), songs);
    EXPECT_EQ(last.StartFolder(), songs);
    last.ChartOpened("");
    EXPECT_EQ(last.Folder(), songs) << "an empty request names no chart";
    // A bare file name resolves against the working directory, which replaces songs.
    last.ChartOpened("relative.bms");
    EXPECT_EQ(last.Folder(), current);

    // This folder is never created, so the start falls back to the working directory.
    last.SetFolder((dir.path() / "gone").string());
    EXPECT_EQ(last.StartFolder(), current);
}

} // namespace
} // namespace zeltra
