/*
 * Builds small folder trees under the temp folder and asks where a shipped file is found, starting
 * from the program's folder. Each case makes its tree, creates the listed files, compares one path
 * and removes the tree again.
 */
#include "base/shipped_folders.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace zeltra {
namespace {

namespace fs = std::filesystem;

// A program in <root>/bin or <root>/app finds default.zxr where the build or an install put it.
TEST(ShippedFoldersTest, FindsWhatTheBuildTreeAndAnInstallShip) {
    // When the file exists in two places, the copy beside the program wins over the one in share.
    // When it exists nowhere, the answer is still a path, the one beside the program, so a caller
    // gets a name it can report.
    const struct {
        const char* layout;
        const char* program; // the program's folder below the root
        std::vector<std::string> files;
        const char* found; // below the root
    } cases[] = {
        {"beside", "app", {"app/default.zxr"}, "app/default.zxr"},
        {"in_resources", "app", {"app/resources/default.zxr"}, "app/resources/default.zxr"},
        {"build_tree", "app", {"resources/default.zxr"}, "resources/default.zxr"},
        {"installed", "bin", {"share/zeltrix/default.zxr"}, "share/zeltrix/default.zxr"},
        {"beside_first",
         "bin",
         {"share/zeltrix/default.zxr", "bin/default.zxr"},
         "bin/default.zxr"},
        {"none", "bin", {}, "bin/default.zxr"},
    };
    for (const auto& c : cases) {
        // The process id keeps test runs at the same time apart, and the layout name keeps the
        // cases apart.
        const fs::path root =
            fs::temp_directory_path() / ("zeltra-shipped-" + std::to_string(getpid()) + c.layout);
        // A run that stopped early may have left a tree with this name, whose files would change
        // which path is found.
        fs::remove_all(root);
        fs::create_directories(root / c.program);
        for (const std::string& file : c.files) {
            fs::create_directories((root / file).parent_path());
            std::ofstream(root / file) << "#\n";
        }
        EXPECT_EQ(FindShipped("default.zxr", ShippedFoldersBeside(root / c.program)),
                  root / c.found)
            << c.layout;
        fs::remove_all(root);
    }
}

} // namespace
} // namespace zeltra
