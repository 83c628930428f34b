/*
 * Checks how chart text in several encodings is recognised and turned into UTF-8. Two tables of
 * byte strings drive it: in the first the decoder has to find the encoding itself, in the second
 * the encoding is handed to it. The remaining tests sweep byte pairs through four encodings, pass
 * long texts through, and try the UTF-8 validator on hand-written sequences. That validator also
 * judges the output in the first table and in the sweep, so an error in it would weaken those
 * checks too.
 */
#include "chart/text_decode.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <string_view>

namespace zeltra {
namespace {

using namespace std::string_literals;

// A literal with a zero byte inside needs the s suffix, since a conversion from a plain literal
// stops at the first zero. Some literals are split in two because a hex escape swallows each hex
// digit that follows: "\xFEa" would be read as one oversized escape. The label becomes part of the
// test name, so it has to be unique within its table and made of letters and digits.
struct DecodeCase {
    const char* label;
    std::string bytes;
    TextEncoding encoding;
    std::string text;
};

// GoogleTest finds this by argument-dependent lookup and prints the label in failure messages in
// place of a raw dump of the struct's bytes.
void PrintTo(const DecodeCase& c, std::ostream* os) {
    *os << c.label;
}

class AutoDecodeTest : public ::testing::TestWithParam<DecodeCase> {};

// Detection and decoding are checked separately, so a failure shows which of them went wrong. In
// the Utf16Le row, FF FE selects the byte order, 61 00 gives "a", 42 30 gives U+3042, and 3C D8 B5
// DF is the surrogate pair D83C DFB5, which joins to U+1F3B5.
TEST_P(AutoDecodeTest, DetectsAndDecodes) {
    const DecodeCase& c = GetParam();
    EXPECT_EQ(DetectEncoding(c.bytes), c.encoding);
    EXPECT_EQ(DecodeToUtf8(c.bytes), c.text);
    EXPECT_TRUE(IsValidUtf8(DecodeToUtf8(c.bytes)));
}

// "テスト" is 83 65 83 58 83 67 in CP932, "한국어" is C7 D1 B1 B9 BE EE in CP949.
INSTANTIATE_TEST_SUITE_P(
    Texts, AutoDecodeTest,
    ::testing::Values(
        DecodeCase{"Empty", "", TextEncoding::Ascii, ""},
        DecodeCase{"Ascii", "#TITLE abc\r\n", TextEncoding::Ascii, "#TITLE abc\r\n"},
        DecodeCase{"AsciiNul", "#A\0#B"s, TextEncoding::Ascii, "#A\0#B"s},
        DecodeCase{"Utf8", "#TITLE テスト", TextEncoding::Utf8, "#TITLE テスト"},
        DecodeCase{"Utf8Nul", "é\0x"s, TextEncoding::Utf8, "é\0x"s},
        // Also valid EUC-KR byte for byte; UTF-8 is tried first.
        DecodeCase{"Utf8OverEucKr", "국국", TextEncoding::Utf8, "국국"},
        DecodeCase{"Utf8Bom", "\xEF\xBB\xBF#TITLE é", TextEncoding::Utf8Bom, "#TITLE é"},
        DecodeCase{"Utf8BomTruncated",
                   "\xEF\xBB\xBF"
                   "ab\xE3\x83",
                   TextEncoding::Utf8Bom, "ab\uFFFD"},
        DecodeCase{"Utf16Le",
                   "\xFF\xFE"
                   "a\0\x42\x30\x3C\xD8\xB5\xDF"s,
                   TextEncoding::Utf16Le, "aあ🎵"},
        DecodeCase{"Utf16Be", "\xFE\xFF\0a\x30\x42\xD8\x3C\xDF\xB5"s, TextEncoding::Utf16Be,
                   "aあ🎵"},
        DecodeCase{"Utf16LeNul",
                   "\xFF\xFE"
                   "a\0\0\0b\0"s,
                   TextEncoding::Utf16Le, "a\0b"s},
        DecodeCase{"Utf16OddLength",
                   "\xFF\xFE"
                   "a\0b"s,
                   TextEncoding::Utf16Le, "a\uFFFD"},
        DecodeCase{"Utf16LoneHigh",
                   "\xFF\xFE\x3C\xD8"
                   "a\0"s,
                   TextEncoding::Utf16Le, "\uFFFDa"},
        DecodeCase{"Utf16LoneLow", "\xFE\xFF\xDF\xB5\0a"s, TextEncoding::Utf16Be, "\uFFFDa"},
        DecodeCase{"Utf16HighAtEnd", "\xFE\xFF\0a\xD8\x3C"s, TextEncoding::Utf16Be, "a\uFFFD"},
        DecodeCase{"ShiftJis", "#TITLE \x83\x65\x83\x58\x83\x67", TextEncoding::Cp932,
                   "#TITLE テスト"},
        // CP932, unlike plain Shift-JIS, keeps 5C a backslash: charts use it between folders.
        DecodeCase{"ShiftJisBackslash", "bgm\\\x89\xB9.wav", TextEncoding::Cp932, "bgm\\音.wav"},
        DecodeCase{"ShiftJisHalfWidth", "\xB1", TextEncoding::Cp932, "ｱ"},
        DecodeCase{"ShiftJisNul", "\x83\x65\0\x83\x58"s, TextEncoding::Cp932, "テ\0ス"s},
        DecodeCase{"ShiftJisBadByte", "\x83\x65\x80\x83\x58", TextEncoding::Cp932, "テ\uFFFDス"},
        DecodeCase{"ShiftJisBadTrail", "\x83\x20X\x83\x65", TextEncoding::Cp932, "\uFFFD Xテ"},
        DecodeCase{"ShiftJisUnassigned", "\xFD\xFE\x83\x65", TextEncoding::Cp932, "\uFFFD\uFFFDテ"},
        DecodeCase{"ShiftJisTruncated", "\x83\x65\x83", TextEncoding::Cp932, "テ\uFFFD"},
        // An encoded surrogate is not UTF-8; ED A0 happens to be a CP932 kanji.
        DecodeCase{"Utf8Surrogate", "\xED\xA0\x80", TextEncoding::Cp932, "恝\uFFFD"},
        DecodeCase{"Korean", "#TITLE \xC7\xD1\xB1\xB9\xBE\xEE", TextEncoding::Cp949,
                   "#TITLE 한국어"},
        // glibc steps over A2 E8 before it reports it; the text after it must survive.
        DecodeCase{"KoreanUnassignedThenAscii",
                   "\xA2\xE8"
                   "A",
                   TextEncoding::Cp949, "\uFFFDA"},
        DecodeCase{"KoreanUnassignedThenKorean", "\xA2\xE8\xC7\xD1", TextEncoding::Cp949,
                   "\uFFFD한"},
        DecodeCase{"KoreanUnassignedAtEnd", "\xC7\xD1\xA2\xE8", TextEncoding::Cp949, "한\uFFFD"}),
    [](const ::testing::TestParamInfo<DecodeCase>& info) { return std::string(info.param.label); });

// Has the same fields as DecodeCase, but here the encoding is an input given to the decoder and
// not a result to compare.
struct ForcedCase {
    const char* label;
    std::string bytes;
    TextEncoding encoding;
    std::string text;
};

void PrintTo(const ForcedCase& c, std::ostream* os) {
    *os << c.label;
}

class ForcedDecodeTest : public ::testing::TestWithParam<ForcedCase> {};

// The given encoding wins over what the bytes look like: C7 D1 is one Hangul syllable in CP949,
// yet comes out as two half-width katakana when CP932 is asked for.
TEST_P(ForcedDecodeTest, Decodes) {
    const ForcedCase& c = GetParam();
    EXPECT_EQ(DecodeToUtf8(c.bytes, c.encoding), c.text);
}

// In Utf8BrokenInside, E3 83 is the start of a three-byte character and yields one U+FFFD. C0 and
// AF cannot begin a character, so they yield one each.
INSTANTIATE_TEST_SUITE_P(
    Texts, ForcedDecodeTest,
    ::testing::Values(ForcedCase{"AsciiReplacesHighBytes",
                                 "a\x80"
                                 "b",
                                 TextEncoding::Ascii, "a\uFFFDb"},
                      ForcedCase{"Utf8Valid", "テスト", TextEncoding::Utf8, "テスト"},
                      ForcedCase{"Utf8DropsBom", "\xEF\xBB\xBFx", TextEncoding::Utf8, "x"},
                      // One U+FFFD per broken prefix, not per byte.
                      ForcedCase{"Utf8Truncated", "ab\xE3\x83", TextEncoding::Utf8, "ab\uFFFD"},
                      ForcedCase{"Utf8BrokenInside",
                                 "\xE3\x83"
                                 "a\xC0\xAF",
                                 TextEncoding::Utf8, "\uFFFDa\uFFFD\uFFFD"},
                      ForcedCase{"Utf16LeWithoutBom", "a\0"s, TextEncoding::Utf16Le, "a"},
                      ForcedCase{"Cp949Truncated", "\xC7\xD1\xC7", TextEncoding::Cp949, "한\uFFFD"},
                      ForcedCase{"Cp949Extended", "\x81\x41", TextEncoding::Cp949, "갂"},
                      ForcedCase{"Cp932OfEucKrBytes", "\xC7\xD1", TextEncoding::Cp932, "ﾇﾑ"}),
    [](const ::testing::TestParamInfo<ForcedCase>& info) { return std::string(info.param.label); });

// Every byte pair, followed by a newline (never a trail byte), must come out as valid UTF-8 that
// still ends in the newline: decoding goes on after any error and never stalls.
TEST(TextDecodeTest, EveryBytePairRecovers) {
    for (const TextEncoding encoding :
         {TextEncoding::Cp932, TextEncoding::Cp949, TextEncoding::Utf8, TextEncoding::Utf16Le}) {
        // 65,536 pairs for each of the four encodings.
        for (int first = 0; first < 256; ++first) {
            for (int second = 0; second < 256; ++second) {
                std::string bytes{static_cast<char>(first), static_cast<char>(second), '\n'};
                // A newline in UTF-16LE is 0A 00. Without the added zero the text would have an
                // odd length and end in half a unit, which decodes to U+FFFD and not to a newline.
                if (encoding == TextEncoding::Utf16Le)
                    bytes += '\0';
                const std::string text = DecodeToUtf8(bytes, encoding);
                ASSERT_TRUE(IsValidUtf8(text)) << first << " " << second;
                // Has to come before back(), which is undefined on an empty string.
                ASSERT_FALSE(text.empty());
                ASSERT_EQ(text.back(), '\n') << first << " " << second;
            }
        }
    }
}

// The texts are 75,001 and 90,000 bytes long, so they also exercise decoding far beyond the size
// of the table cases.
TEST(TextDecodeTest, LargeTextsComeBackUnchanged) {
    std::string ascii;
    std::string utf8;
    for (int i = 0; i < 5000; ++i) {
        ascii += "#00111:0101zz\r\n";
        utf8 += "#TITLE テスト\r\n";
    }
    // A zero byte at the very end must survive as well and must not turn the text into something
    // other than ASCII.
    ascii += '\0';
    EXPECT_EQ(DecodeToUtf8(ascii), ascii);
    EXPECT_EQ(DecodeToUtf8(utf8), utf8);
    // 83 is a continuation byte in UTF-8 and cannot follow a newline. This single byte after
    // 90,000 valid ones has to change the verdict, so detection may not settle for a sample from
    // the start.
    utf8 += '\x83';
    EXPECT_EQ(DetectEncoding(utf8), TextEncoding::Cp932);
}

TEST(TextDecodeTest, Utf8Validation) {
    // The valid rows include the upper limit, F4 8F BF BF for U+10FFFF, and EF BF BD, which is
    // U+FFFD itself and must not be taken for an error. C0 AF would be a slash spread over two
    // bytes.
    const struct {
        std::string bytes;
        bool valid;
    } cases[] = {
        {"", true},
        {"plain", true},
        {"\xC2\xA9", true},
        {"\xEF\xBF\xBD", true},
        {"\xF0\x9F\x8E\xB5", true},
        {"\xF4\x8F\xBF\xBF", true},
        {"\xC0\xAF", false},         // overlong
        {"\xE0\x80\xAF", false},     // overlong
        {"\xED\xA0\x80", false},     // surrogate
        {"\xF4\x90\x80\x80", false}, // past U+10FFFF
        {"\xF5\x80\x80\x80", false},
        {"\x80", false},
        {"abcdefgh\xE3\x81", false}, // truncated after a full ASCII word
    };
    for (const auto& c : cases)
        EXPECT_EQ(IsValidUtf8(c.bytes), c.valid) << c.bytes;
}

} // namespace
} // namespace zeltra
