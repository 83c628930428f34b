/*
 * Checks how raw chart bytes become text and how that text is split into command lines. Three
 * routes to the lines are compared: walking the prepared text, walking the decoded text, and
 * walking straight from the bytes. The prepared text is also compared with exact results, which
 * makes it the reference for the other two.
 */
#include "chart/bms_text.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

namespace zeltra {
namespace {

using namespace std::string_literals;

// CR LF counts as one line end, while a lone CR or LF counts as one each. In "#A\r\r\n\n#B" that
// gives CR, CR LF and LF, so three ends, and one more is added after "#B". "\n\r" is two ends, and
// the added one makes three.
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
        // The lines are copied into strings because the prepared text is a temporary that is gone
        // after this statement, and views into it would dangle.
        ForEachCommandLine(PrepareChartText(c.bytes),
                           [&](std::string_view line) { prepared.emplace_back(line); });
        std::string storage;
        ForEachDecodedCommandLine(DecodedChartText(c.bytes, storage),
                                  [&](std::string_view line) { decoded.emplace_back(line); });
        EXPECT_EQ(decoded, prepared) << c.bytes;
        std::vector<std::string> fromBytes;
        ForEachChartCommandLine(c.bytes,
                                [&](std::string_view line) { fromBytes.emplace_back(line); });
        EXPECT_EQ(fromBytes, prepared) << c.bytes;
    }
}

// The first two inputs put a Shift-JIS lead byte right before a line end, where a decoder could
// take the CR as the second half of a character and join two lines.
TEST(PrepareChartTextTest, ReadersWalkingLinesSeeWhatThePreparedTextHolds) {
    // Code-page charts with broken characters at line ends, mixed lines, a NUL, and Korean.
    const std::string inputs[] = {
        "#TITLE \x83\x65\x83\r\n#00111:01\r\n#ARTIST \x83\n#WAV01 \x83\x65.wav\r"s,
        "#00111:0101\r\n#TITLE \x82\xA0\x82\r\n\x82\n#GENRE \xFF\xFE\x80\r\n"s,
        "#TITLE \x83\x65\x83\x58\0#ARTIST after the NUL\r\n"s,
        "#TITLE \xB0\xA1\xB0\xA2\r\n#ARTIST \xC7\xD1\r\n#00111:01"s,
        "\xFF\xFE#\0T\0I\0T\0L\0E\0 \0x\0\r\0\n\0"s,
    };
    for (const std::string& bytes : inputs) {
        std::vector<std::string> prepared, fromBytes;
        ForEachCommandLine(PrepareChartText(bytes),
                           [&](std::string_view line) { prepared.emplace_back(line); });
        ForEachChartCommandLine(bytes,
                                [&](std::string_view line) { fromBytes.emplace_back(line); });
        EXPECT_EQ(fromBytes, prepared) << bytes;
    }
}

} // namespace
} // namespace zeltra
