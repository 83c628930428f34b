#include "chart/bms_text.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

namespace zeltra {
namespace {

using namespace std::string_literals;

TEST(PrepareChartTextTest, EveryLineEndBecomesCrLfAndTheTextEndsWithOneMore) {
    const struct {
        std::string bytes;
        std::string text;
    } cases[] = {
        {"", "\r\n"},
        {"#A", "#A\r\n"},
        {"#A\r\n#B\r\n", "#A\r\n#B\r\n\r\n"},
        {"#A\n#B", "#A\r\n#B\r\n"},
        {"#A\r#B\r", "#A\r\n#B\r\n\r\n"},
        {"#A\r\r\n\n#B", "#A\r\n\r\n\r\n#B\r\n"},
        {"\n\r", "\r\n\r\n\r\n"},
        {"#A\r\n#B\0#C\r\n"s, "#A\r\n#B\r\n"},
        {"\xEF\xBB\xBF#TITLE x\n", "#TITLE x\r\n\r\n"},
        {"#TITLE \x83\x65\x83\x58\x83\x67\r\n",
         "#TITLE \xE3\x83\x86\xE3\x82\xB9\xE3\x83\x88\r\n\r\n"},
        {"#TITLE \xE3\x83\x86\r", "#TITLE \xE3\x83\x86\r\n\r\n"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(PrepareChartText(c.bytes), c.text) << c.bytes;
        // The readers that only walk lines see the same command lines without the copy.
        std::vector<std::string> prepared, decoded;
        ForEachCommandLine(PrepareChartText(c.bytes),
                           [&](std::string_view line) { prepared.emplace_back(line); });
        std::string storage;
        ForEachDecodedCommandLine(DecodedChartText(c.bytes, storage),
                                  [&](std::string_view line) { decoded.emplace_back(line); });
        EXPECT_EQ(decoded, prepared) << c.bytes;
    }
}

} // namespace
} // namespace zeltra
