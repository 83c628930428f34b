/*
 * Checks the caption and tool tip lookups against literal texts for a selection of control tags in
 * both languages, then checks how a user's locale settings are reduced to one language. Both parts
 * are table-driven: a struct holds one row, a fixture without code of its own hands it over, and a
 * single TEST_P body judges it. Small builder functions fill in just the settings a language row
 * is about and leave the others empty, so a row shows which source decides.
 */
#include "app/string_table.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <utility>

namespace zeltra {
namespace {

// A field holding nullopt demands that the lookup return nothing at all. An empty string there
// would be a different expectation and would not match an absent text.
struct TagCase {
    int tag;
    std::optional<std::string> captionEnglish;
    std::optional<std::string> captionJapanese;
    std::optional<std::string> toolTipEnglish;
    std::optional<std::string> toolTipJapanese;
};

class StringTableTags : public ::testing::TestWithParam<TagCase> {};

// Four separate EXPECTs, so a wrong text in one language does not hide the result of the others.
TEST_P(StringTableTags, GivesCaptionAndToolTipInBothLanguages) {
    const TagCase& c = GetParam();
    EXPECT_EQ(Caption(c.tag, UiLanguage::English), c.captionEnglish);
    EXPECT_EQ(Caption(c.tag, UiLanguage::Japanese), c.captionJapanese);
    EXPECT_EQ(ToolTip(c.tag, UiLanguage::English), c.toolTipEnglish);
    EXPECT_EQ(ToolTip(c.tag, UiLanguage::Japanese), c.toolTipJapanese);
}

const std::nullopt_t none = std::nullopt;

// No name generator is given, so gtest numbers the runs by position and inserting a row renumbers
// those after it.
INSTANTIATE_TEST_SUITE_P(
    Tags, StringTableTags,
    ::testing::Values(
        // The debug box: tag 0 has a tool tip only.
        TagCase{0, none, none, "Debug box - Double click this to change title display",
                "デバッグボックス - ダブルクリックでタイトル表示に切り替わります"},
        // A picture button: no caption.
        TagCase{1, none, none, "Open BMS file(F9)", "BMSを開く(F9)"},
        // A fixed caption ("DEMO") stays the design text.
        TagCase{13, none, none, "Demo mode", "デモモード"},
        // A page button: a caption only.
        TagCase{21, "NoteSet", "表示設定", none, none},
        // One text for both languages.
        TagCase{33, "Sleep", "Sleep", none, none},
        TagCase{41, "WAV", "WAV", "Load WAV Files", "WAVファイルをロード"},
        // The trailing blank is part of the text.
        TagCase{53, "Rec", "記録音", "Play sounds in recorded position ",
                "記録位置で音を鳴らします"},
        TagCase{64, "V-Line", "縦線", "Show vectical lines", "縦線を表示します"},
        // Tags 83 and 84 are not in the order of their boxes.
        TagCase{83, "Accel.", "Accel.", "Accelaration mode", "加速モード"},
        TagCase{84, "Reverse", "Reverse", "Reverse scrolling", "滝登りモード"},
        TagCase{85, "Unknown", "謎", none, none},
        TagCase{88, none, none, "Real-HIGH SPEED", "音まで高速化（謎"},
        TagCase{91, none, none, "Smaller", "小さめサイズ"},
        // Tag 4 and tags between the groups have nothing.
        TagCase{4, none, none, none, none}, TagCase{99, none, none, none, none}));

// These are string ids, not tags: tag 0 has a tool tip above, while id 0 must give nothing. The id
// is streamed because the loop shares one assertion line.
TEST(StringTable, MissingIdsGiveNothing) {
    for (const int id : {-1, 0, 999, 1004, 1099, 1104, 1200, 2000})
        EXPECT_EQ(LoadResString(id, UiLanguage::English), std::nullopt) << id;
}

// The name becomes the suffix of the gtest name, so it must be unique among the rows and hold only
// letters, digits and underscores.
struct LanguageCase {
    const char* name;
    LanguageSettings settings;
    UiLanguage expected;
};

class UiLanguageChoice : public ::testing::TestWithParam<LanguageCase> {};

TEST_P(UiLanguageChoice, FollowsTheUsersLocale) {
    EXPECT_EQ(ChooseUiLanguage(GetParam().settings), GetParam().expected);
}

// The initializer is positional: two members stay empty, then the four strings follow in member
// order. As all are strings, a swap would still compile and set the wrong variable.
LanguageSettings Env(std::string language, std::string lcAll, std::string lcMessages,
                     std::string lang) {
    return {"", "", std::move(language), std::move(lcAll), std::move(lcMessages), std::move(lang)};
}

LanguageSettings System(std::string first) {
    LanguageSettings s;
    s.systemUiLanguage = std::move(first);
    return s;
}

// Takes finished settings by value and lays the forced language over them. Forced("en",
// System("ja-JP")) must give English, while "xx" names no known language and lets the system's
// "ja" decide.
LanguageSettings Forced(std::string forced, LanguageSettings s) {
    s.forced = std::move(forced);
    return s;
}

constexpr UiLanguage kEn = UiLanguage::English;
constexpr UiLanguage kJa = UiLanguage::Japanese;

// "jam_JM" begins with the letters "ja" yet is another language, so matching a bare two-letter
// prefix would fail that row.
INSTANTIATE_TEST_SUITE_P(
    Settings, UiLanguageChoice,
    ::testing::Values(LanguageCase{"nothing_set", {}, kEn},
                      LanguageCase{"lang_ja", Env("", "", "", "ja_JP.UTF-8"), kJa},
                      LanguageCase{"lang_en", Env("", "", "", "en_US.UTF-8"), kEn},
                      LanguageCase{"lang_bare_ja", Env("", "", "", "ja"), kJa},
                      LanguageCase{"lang_other_language", Env("", "", "", "jam_JM"), kEn},
                      LanguageCase{"lang_c", Env("", "", "", "C.UTF-8"), kEn},
                      // The first variable set decides, in the C library's order.
                      LanguageCase{"lc_all_over_lang", Env("", "C", "", "ja_JP.UTF-8"), kEn},
                      LanguageCase{"lc_all_ja", Env("", "ja_JP.eucJP", "", "en_GB"), kJa},
                      LanguageCase{"lc_messages_ja", Env("", "", "ja_JP", "de_DE"), kJa},
                      LanguageCase{"language_list", Env("ja:en_US", "", "", "en_US"), kJa},
                      LanguageCase{"language_en_first", Env("en:ja", "", "", "ja_JP"), kEn},
                      LanguageCase{"system_ja", System("ja-JP"), kJa},
                      LanguageCase{"system_fr", System("fr-FR"), kEn},
                      LanguageCase{"forced_ja", Forced("ja", Env("", "", "", "en_US")), kJa},
                      LanguageCase{"forced_en", Forced("en", System("ja-JP")), kEn},
                      LanguageCase{"forced_unknown_ignored", Forced("xx", System("ja")), kJa}),
    [](const ::testing::TestParamInfo<LanguageCase>& info) { return info.param.name; });

} // namespace
} // namespace zeltra
