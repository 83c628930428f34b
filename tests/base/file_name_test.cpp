/*
 * Checks that the file name is cut after the last slash or backslash, whichever comes later, and
 * is empty when the path ends in one.
 */
#include "base/file_name.h"

#include <gtest/gtest.h>

#include <string>

namespace zeltra {
namespace {

TEST(FileNameOfTest, TakesPartAfterLastSeparator) {
    const struct {
        std::string path;
        std::string name;
    } cases[] = {
        {"a\\b/c.wav", "c.wav"}, {"c.wav", "c.wav"}, {"dir\\", ""}, {"", ""},
        {"/x/y", "y"},           {"a/b\\c", "c"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FileNameOf(c.path), c.name) << c.path;
}

} // namespace
} // namespace zeltra
