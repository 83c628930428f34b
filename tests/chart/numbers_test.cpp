/*
 * Checks how chart text becomes numbers, from rounding and range limits up to the field reader of
 * channel lines. Strict readers return nothing unless the whole text is a number, while lenient
 * ones keep what they read before the first unfit character and fall back to 0. The last test ties
 * the two layers together by comparing FieldNumber with LeadingNumber followed by the clamped
 * rounding.
 */
#include "chart/numbers.h"

#include "chart/channel_line.h"

#include <gtest/gtest.h>

namespace zeltra {
namespace {

TEST(Numbers, RoundingIsToEven) {
    EXPECT_EQ(ToWhole32(0.5), 0);
    EXPECT_EQ(ToWhole32(1.5), 2);
    EXPECT_EQ(ToWhole32(2.5), 2);
    EXPECT_EQ(ToWhole32(-2.5), -2);
    // 150.5 lies midway between 150 and 151 and goes to the even one. 40000 is beyond the 16-bit
    // maximum of 32767, so it gives no value.
    EXPECT_EQ(ToWhole16(150.5), 150);
    EXPECT_EQ(ToWhole16(40000.0), std::nullopt);
    EXPECT_EQ(ToWhole32(1e12), std::nullopt);
    EXPECT_EQ(ToWhole32Clamped(1e12), INT32_MAX);
}

TEST(Numbers, StrictParsingNeedsTheWholeText) {
    EXPECT_EQ(ParseNumber("120"), 120.0);
    EXPECT_EQ(ParseNumber("-1.25"), -1.25);
    EXPECT_EQ(ParseNumber("+.5"), 0.5);
    EXPECT_EQ(ParseNumber("1e3"), 1000.0);
    for (const char* bad : {"", "1 150", "abc", "1.2.3", "inf", "nan", "0x10", "1e999", "-"})
        EXPECT_EQ(ParseNumber(bad), std::nullopt) << bad;
    EXPECT_EQ(ParseWhole("536.6"), 537);
    EXPECT_EQ(ParseWhole("7.5"), 8);
    EXPECT_EQ(ParseWhole("99999999999"), std::nullopt);
}

TEST(Numbers, LeadingNumberStopsAtTheFirstNonDigit) {
    EXPECT_EQ(LeadingNumber("01x"), 1.0);
    EXPECT_EQ(LeadingNumber("x01"), 0.0);
    EXPECT_EQ(LeadingNumber("0.75abc"), 0.75);
    EXPECT_EQ(LeadingNumber(""), 0.0);
    // The exponent is not read here, whereas ParseNumber turns "1e3" into 1000.
    EXPECT_EQ(LeadingNumber("1e5"), 1.0);
}

TEST(Numbers, HexPairsDecodeTheirLeadingHexDigits) {
    // A digit before the stop keeps its own value: "1Z" is 1, not 16.
    const std::pair<const char*, int> cases[] = {{"0A", 10}, {"FF", 255}, {"ff", 255}, {"1Z", 1},
                                                 {"ZZ", 0},  {"00", 0},   {"7", 7},    {"", 0}};
    for (const auto& [pair, value] : cases)
        EXPECT_EQ(HexPairValue(pair), value) << pair;
}

TEST(Numbers, ColumnsAndTrimming) {
    // Columns count from 1, so column 7 is the "a" after "TITLE" and one space.
    EXPECT_EQ(FromColumn("TITLE abc", 7), "abc");
    EXPECT_EQ(FromColumn("TITLE", 7), "");
    EXPECT_EQ(TrimSpaces("  a b  "), "a b");
    EXPECT_EQ(TrimSpaces("\ta\t"), "\ta\t");
    EXPECT_EQ(Slice("abc", 5, 2), "");
}

TEST(FieldNumber, PlainDigitsReadAsTheGeneralReaderReadsThem) {
    // The channel line's quick path must give what LeadingNumber gives, for every field shape.
    for (const std::string_view field : {"001", "999", "000", "1", "12", "1A", "A1", "", " 1", "+5",
                                         "-3", "1.5", "0x1", "1e3", "07"})
        EXPECT_EQ(FieldNumber(field), ToWhole32Clamped(LeadingNumber(field))) << field;
}

} // namespace
} // namespace zeltra
