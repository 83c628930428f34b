#include "app/rect_files.h"

#include "render/rect_loader.h"
#include "tests/support/temp_dir.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace zeltra {
namespace {

// Each file places the BGA at its own x, so a load shows which file it read.
std::string RectText(int bgaX) {
    return "#BGA " + std::to_string(bgaX) + ",0,10,10\r\n";
}

TEST(RectFiles, EveryListedNameLoadsItsOwnFile) {
    test::TempDir dir;
    const std::filesystem::path program = dir.path() / "program";
    // Where the program reads Rect files from: its folder, then the shipped resources.
    const std::vector<std::filesystem::path> folders = {program, program / "resources",
                                                        dir.path() / "resources"};
    struct File {
        const char* path;
        int bgaX;
    };
    const File files[] = {{"program/default.zxr", 1},
                          {"program/skins/wide.zxr", 2},
                          {"program/skins/deep/tall.zxr", 3},
                          {"program/resources/beside.zxr", 4},
                          {"resources/shipped.zxr", 5},
                          // Behind the program's own default.zxr: no name reaches it.
                          {"resources/default.zxr", 6}};
    for (const File& f : files)
        dir.Write(f.path, RectText(f.bgaX));

    const std::vector<std::string> names = RectFileNames(folders);
    EXPECT_EQ(names, (std::vector<std::string>{"default.zxr", "beside.zxr", "skins/wide.zxr",
                                               "skins/deep/tall.zxr", "shipped.zxr"}));

    Log log;
    auto chart = std::make_unique<Chart>();
    DisplayDevice display{log, *chart};
    display.CreateDisplay();
    display.CreateSurfaces();
    RectLayout layout;
    RectLoadTarget target{log, display, layout, *chart, [] {}};
    for (const std::string& name : names) {
        const auto file = std::find_if(std::begin(files), std::end(files), [&](const File& f) {
            return std::string(f.path).ends_with("/" + name);
        });
        ASSERT_NE(file, std::end(files)) << name;
        layout.BgaRectSet = false;
        LoadRect(target, FindShipped(name, folders).string());
        EXPECT_TRUE(layout.BgaRectSet) << name << " was not read";
        EXPECT_EQ(display.state.BgaRect.X, file->bgaX) << name;
    }
}

} // namespace
} // namespace zeltra
