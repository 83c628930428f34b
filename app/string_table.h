#pragma once
// The main window's captions and tool tips, and the file dialogs' texts, in English and Japanese.
// A control with tag n takes
// caption string 1000 + n and tool-tip string 1100 + n; a control whose string is missing keeps
// its design text.

#include <optional>
#include <string>
#include <string_view>

namespace zeltra {

enum class UiLanguage { English, Japanese };

inline constexpr int kCaptionBase = 1000;
inline constexpr int kToolTipBase = 1100;

// The file dialogs' texts.
inline constexpr int kOpenDialogTitle = 1500;
inline constexpr int kSaveDialogTitle = 1501;
inline constexpr int kFolderDialogTitle = 1502;
inline constexpr int kAddFolderDialogTitle = 1503;
inline constexpr int kChartFileFilter = 1504;
inline constexpr int kListFileFilter = 1505;
// The message at exit that names the files which could not be saved.
inline constexpr int kSaveFailedText = 1510;

// The locale settings the language is chosen from, as the environment gives them (empty when
// unset).
struct LanguageSettings {
    // ZELTRA_UI_LANGUAGE: "ja" or "en" decides outright (tests, or a user who wants the other
    // language); anything else is ignored.
    std::string forced;
    // The first of the system's UI languages as Qt reports them, e.g. "ja-JP".
    std::string systemUiLanguage;
    // LANGUAGE, LC_ALL, LC_MESSAGES and LANG.
    std::string language;
    std::string lcAll;
    std::string lcMessages;
    std::string lang;
};

// Japanese when the settings name Japanese, anything else English. The environment variables
// count in the order the C library reads them for messages: the first one set decides.
UiLanguage ChooseUiLanguage(const LanguageSettings& settings);

// The current user's language, read from the environment and Qt's system locale.
UiLanguage UserUiLanguage();

// The text of string `id` in `language`, or nothing when the table has no such string.
std::optional<std::string> LoadResString(int id, UiLanguage language);

// Texts of controls without a tag, by string id.
enum StringId : int {
    kListMenu = 1400,              // listMenu, then its four items
    kAddMenu = 1405,               // addFilesMenu, then its two items
    kEditMenu = 1408,              // editMenu, then "play" and "delete"
    kNoEndWaitBox = 1420,          // noEndWaitBox
    kNoStretchBox = 1421,          // noStretchBox
    kNextAfterBox = 1422,          // nextAfterBox: its prefix, suffix, and its text for 0
    kLongNoteModeLabel = 1425,     // the long-note mode's caption, then its three choices
    kTimingButton = 1430,          // the button to the timing controls, then the one back
    kJudgeOffsetLabel = 1432,      // the judge offset's caption, then the offsets' unit
    kVisualOffsetLabel = 1434,     // the visual offset's caption, then its text for "auto"
    kJudgeModeLabel = 1436,        // the judgement windows' caption, then its two choices
    kKeySoundsLabel = 1439,        // the key sounds' caption, then its two choices
    kCalibrateButton = 1442,       // the calibration's button
    kControllerButton = 1443,      // the controllers' sheet's arrow's tool tip, then its way back
    kTurntableTimeoutLabel = 1445, // the turntable timeout's caption, then its tool tip
    kPadCommandRows = 1460,        // the key configuration's pad commands, Play to HiSpeedDown
    kPadBindText = 1466,           // the key configuration's words on binding pads
    kPadCommandsLabel = 1467,      // the caption of its pad commands
    kNoPadText = 1468,             // its axes view without a pad
    kPlayListColumns = 1520,       // the play list's six column captions
    kFitFrameBox = 1550,           // fitFrameBox, then its tool tip
};

inline std::optional<std::string> Caption(int tag, UiLanguage language) {
    return LoadResString(kCaptionBase + tag, language);
}

inline std::optional<std::string> ToolTip(int tag, UiLanguage language) {
    return LoadResString(kToolTipBase + tag, language);
}

} // namespace zeltra
