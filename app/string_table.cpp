/*
 * Chooses between English and Japanese and finds texts by number in a table fixed at compile time.
 * UserUiLanguage collects the locale settings from the environment and from Qt, and
 * ChooseUiLanguage decides from that collection alone, so the choice can be tried with made-up
 * settings. LoadResString then finds a row by binary search, which needs the rows in ascending
 * order of id. The language is an argument of the lookup: nothing here remembers a choice, so a
 * caller keeps the one it was given and passes it on.
 */
#include "app/string_table.h"

#include <QLocale>
#include <QStringList>

#include <algorithm>
#include <array>
#include <cstdlib>

namespace zeltra {

namespace {

// One row of the table: the id that callers ask for, and its text in each language. The pointers
// refer to string literals, which live as long as the program. A text is handed out as it is
// written here: placeholders such as %1, the & before a menu letter and the | between the parts of
// a file filter are left for the caller to deal with.
struct ResString {
    int id;
    const char* english;
    const char* japanese;
};

// Sorted by id. Where both languages read the same, the text is written twice so that every
// row shows what each language gets.
constexpr std::array kStrings = std::to_array<ResString>({
    // Captions.
    {1020, "Setting", "設定"},
    {1021, "NoteSet", "表示設定"},
    {1022, "Other", "その他"},
    {1031, "x", "x"},
    {1033, "Sleep", "Sleep"},
    {1040, "Load:", "読込:"},
    {1041, "WAV", "WAV"},
    {1042, "BGA", "BGA"},
    {1050, "Play:", "再生:"},
    {1051, "BG", "背景音"},
    {1052, "Key", "キー音"},
    {1053, "Rec", "記録音"},
    {1061, "NOTE", "ノート"},
    {1062, "BGA", "BGA"},
    {1063, "Rec", "記録"},
    {1064, "V-Line", "縦線"},
    {1065, "Grid", "グリッド"},
    {1066, "Gauge", "ゲージ"},
    {1070, "RectData:", "Rectデータ:"},
    {1072, "Hi-Speed", "Hi-Speed"},
    {1080, "Hidden", "Hidden"},
    {1081, "Sudden", "Sudden"},
    {1082, "Stealth", "Stealth"},
    {1083, "Accel.", "Accel."},
    {1084, "Reverse", "Reverse"},
    {1085, "Unknown", "謎"},
    {1086, "KeyConfig", "キーコンフィグ"},
    {1087, "Real Hi-Speed", "Real Hi-Speed"},
    // Tool tips.
    {1100, "Debug box - Double click this to change title display",
     "デバッグボックス - ダブルクリックでタイトル表示に切り替わります"},
    {1101, "Open BMS file(F9)", "BMSを開く(F9)"},
    {1102, "Reload(F5)", "再読込(F5)"},
    {1103, "Show playlist", "プレイリスト"},
    {1105, "Playable mode(F7)", "演奏可能モード(F7)"},
    {1106, "Load record data", "演奏記録読み込み"},
    {1107, "Save record data", "演奏記録保存"},
    {1108, "Previous song", "前の曲"},
    {1109, "User play record mode", "演奏記録モード"},
    {1110, "Play(F2)", "再生(F2)"},
    {1111, "Stop(F3)", "停止(F3)"},
    {1112, "Next song", "次の曲"},
    {1113, "Demo mode", "デモモード"},
    {1114, "Show debug information", "デバッグ情報"},
    {1115, "Show polyphony rate", "発音数表示"},
    {1116, "Initialize Memories", "メモリー確保/初期化"},
    {1117, "Release memories", "メモリー解放"},
    {1132, "Set window size", "ウィンドウのサイズを倍率指定"},
    {1134, "CPU sleep length(millisecond)", "スリープ(CPUを解放する)時間をミリ(1/1000)秒で指定"},
    {1141, "Load WAV Files", "WAVファイルをロード"},
    {1142, "Load BGA Files", "BGAをロード"},
    {1151, "Play background sounds", "背景音(キーを叩かなくても鳴る音)を演奏"},
    {1152, "Play key sounds", "キー音を鳴らします"},
    {1153, "Play sounds in recorded position ", "記録位置で音を鳴らします"},
    {1161, "Show notes", "ノート(オブジェ)を表示します"},
    {1162, "Show BGAs", "BGAを表示します"},
    {1163, "Show recorded position", "記録位置を表示します"},
    {1164, "Show vectical lines", "縦線を表示します"},
    {1165, "Show grid lines", "グリッド線を表示します"},
    {1166, "Show groove gauge", "グルーヴゲージを表示します"},
    {1167, "Double click this to change debug-box.", "ダブルクリックでデバッグボックスへ"},
    {1171, "Select RectData", "Rectデータを指定してください"},
    {1173, "Hi-Speed", "ハイスピードの倍率"},
    {1180, "Hidden mode", "ヒドゥン(途中から見えなくなる)"},
    {1181, "Sudden mode", "サドゥン(途中から現れる)"},
    {1182, "Stealth mode(invisible)", "ステルス(全く見えない)"},
    {1183, "Accelaration mode", "加速モード"},
    {1184, "Reverse scrolling", "滝登りモード"},
    {1188, "Real-HIGH SPEED", "音まで高速化（謎"},
    {1190, "Normal", "通常サイズ"},
    {1191, "Smaller", "小さめサイズ"},
    // Controls without a tag: the play list window's menus, then the Other page's fixed boxes.
    {1400, "List(&L)", "リスト(&L)"},
    {1401, "New(&N)", "新規作成(&N)"},
    {1402, "Open(&O)", "開く(&O)"},
    {1403, "Save(&S)", "保存(&S)"},
    {1404, "Save As(&A)", "名前を付けて保存(&A)"},
    {1405, "Add(&A)", "追加(&A)"},
    {1406, "Files(&F)", "ファイル(&F)"},
    {1407, "Folder(&D)", "フォルダ(&D)"},
    {1408, "Edit(&E)", "編集(&E)"},
    {1409, "Play(&P)\tEnter", "再生(&P)\tEnter"},
    {1410, "Delete(&D)", "削除(&D)"},
    {1420, "Sto&p sounds at the end", "演奏完了後音停止を待たない(&P)"},
    {1421, "&No judgement zoom", "判定表示の拡縮を行わない(&N)"},
    {1422, "Next in ", "次曲 "},
    {1423, " s", " 秒後"},
    {1424, "Next: wait", "次曲: 待つ"},
    {1425, "Long notes", "ロングノート"},
    {1426, "LN: hold to the end", "LN: 終点まで押し続ける"},
    {1427, "CN: the end judged too", "CN: 終点も判定"},
    {1428, "HCN: gauge falls if let go", "HCN: 離すとゲージ減少"},
    {1430, "Timing", "タイミング"},
    {1431, "Back", "戻る"},
    {1432, "Judge offset", "判定オフセット"},
    {1433, " ms", " ms"},
    {1434, "Visual offset", "表示オフセット"},
    {1435, "auto", "自動"},
    {1436, "Windows", "判定幅"},
    {1437, "classic", "従来"},
    {1438, "ms", "ms"},
    {1439, "Key sounds", "キー音"},
    {1440, "on their sample", "押した時刻に"},
    {1441, "at once", "すぐに"},
    {1442, "Calibrate", "タイミング調整"},
    {1443, "Controller and display", "コントローラと表示"},
    {1444, "Back", "戻る"},
    {1445, "Turntable stop", "皿の停止"},
    {1446, "A controller's turntable comes up after standing still this long",
     "コントローラの皿が止まってから離すまでの時間"},
    // The key configuration's controller texts.
    {1460, "Play", "再生"},
    {1461, "Stop", "停止"},
    {1462, "Next", "次の曲"},
    {1463, "Previous", "前の曲"},
    {1464, "Hi-speed up", "ハイスピード上げ"},
    {1465, "Hi-speed down", "ハイスピード下げ"},
    {1466, "A pad's button, hat or axis binds too: press it, or turn the turntable.",
     "コントローラのボタン・ハット・軸でも設定できます。押すか、皿を回してください。"},
    {1467, "Pad commands", "パッドのコマンド"},
    {1468, "No controller", "コントローラなし"},
    // The result view after a play.
    {1480, "RESULT", "リザルト"},
    {1481, "NEW RECORD", "自己ベスト更新"},
    {1482, "FAILED", "FAILED"},
    {1483, "CLEAR", "CLEAR"},
    {1484, "FULL COMBO", "FULL COMBO"},
    {1485, "PERFECT", "PERFECT"},
    {1486, "MAX", "MAX"},
    {1487, "EX score", "EXスコア"},
    {1488, "Rate", "達成率"},
    {1489, "Max combo", "最大コンボ"},
    {1490, "Miss count", "ミスカウント"},
    {1491, "Early", "早い"},
    {1492, "Late", "遅い"},
    {1493, "Groove gauge", "グルーヴゲージ"},
    {1494, "Best", "ベスト"},
    {1495, "First play of this chart in this mode", "この譜面・モードの初プレイ"},
    {1496, "Click, Esc or Play to close", "クリック・Esc・再生で閉じる"},
    {1497, "This play is not kept in the score database: %1",
     "このプレイはスコアデータベースに記録されませんでした: %1"},
    {1498, "The score database cannot be used, so no scores are kept: %1",
     "スコアデータベースが使えないため、スコアは記録されません: %1"},
    {1499, "Clear type", "クリアタイプ"},
    // File dialogs: titles, and the filters whose descriptions are translated.
    {1500, "Open", "開く"},
    {1501, "Save As", "名前を付けて保存"},
    {1502, "Select Folder", "フォルダの選択"},
    {1503, "Select a folder to add", "追加するフォルダを選択"},
    {1504, "BMS,BME,BML Files|*.bms;*.bme;*.bml|All Files|*.*",
     "BMS,BME,BMLファイル|*.bms;*.bme;*.bml|すべてのファイル|*.*"},
    {1505, "List Files(*.zxl)|*.zxl|All Files|*.*",
     "リストファイル(*.zxl)|*.zxl|すべてのファイル|*.*"},
    // The message at exit about files that could not be saved; %1 is their list.
    {1510,
     "These files could not be saved; each stays as it was before:\n\n%1\nMake some room on "
     "the disk or make the folder writable, then press Retry. Discard ends without them.",
     "次のファイルを保存できませんでした。それぞれ以前の内容のまま残っています:\n\n%1\n"
     "ディスクの空きを作るかフォルダを書き込み可能にしてから Retry を押してください。"
     "Discard で保存せずに終了します。"},
    // The play list's column captions.
    {1520, "Title", "曲名"},
    {1521, "Lv", "Lv"},
    {1522, "Lamp", "ランプ"},
    {1523, "EX", "EX"},
    {1524, "Rate", "率"},
    {1525, "Time", "時間"},
    // The frame fitted to the drawing area.
    {1550, "Fit frame to window", "画面を枠に合わせる"},
    {1551,
     "Draws the whole layout and scales it to the drawing area, so that both sides of a "
     "double-play chart show at any size",
     "レイアウト全体を描いて描画領域に合わせて拡大縮小します("
     "ダブルプレイの両サイドがどの大きさでも見"
     "えます)"},
});

// The binary search in LoadResString may miss rows that exist when the order is broken, so a
// misplaced row stops the build. Equal neighbours pass this check, as neither id is less than the
// other; ids must still be unique, because the search stops at the first row of an id and a second
// one would never be returned.
static_assert(std::is_sorted(kStrings.begin(), kStrings.end(),
                             [](const ResString& a, const ResString& b) { return a.id < b.id; }));

// A locale value names the language `code` ("ja") when it is the code alone or the code before a
// territory, code set, modifier or list separator: "ja_JP.UTF-8", "ja-JP", "ja:en"; "jam" is
// another language.
bool NamesLanguage(std::string_view value, std::string_view code) {
    // substr shortens the count to what the value holds, so a value shorter than the code, or an
    // empty one, simply compares unequal. The comparison minds upper and lower case: "JA" does not
    // name "ja".
    if (value.substr(0, code.size()) != code)
        return false;
    // The value starts with the code here, so if the sizes differ it is longer and the character
    // after the code exists. The size test has to come first for that reason. With "ja_JP" the
    // character at index 2 is "_", which is in the list; with "jam" it is "m", which is not.
    return value.size() == code.size() ||
           std::string_view("_-.@:").find(value[code.size()]) != std::string_view::npos;
}

// getenv gives null for a variable that is not set, and a std::string must not be built from null.
// An unset variable and one set to nothing therefore both come back as an empty string, which
// ChooseUiLanguage takes as not set. The text is copied, so a later change of the environment does
// not reach it.
std::string Environment(const char* name) {
    const char* value = std::getenv(name);
    return value ? value : "";
}

} // namespace

// Asks the settings from the strongest to the weakest and returns at the first that decides. They
// do not all decide in the same way: the forced value counts for either language, the system's UI
// language only for Japanese, and an environment variable as soon as it is not empty.
UiLanguage ChooseUiLanguage(const LanguageSettings& settings) {
    if (NamesLanguage(settings.forced, "ja"))
        return UiLanguage::Japanese;
    // A forced value that names neither language, such as "fr", falls through to the settings
    // below as if it were empty.
    if (NamesLanguage(settings.forced, "en"))
        return UiLanguage::English;
    // Only Japanese ends the search here. With "en-US" the variables are still asked, so LANG set
    // to "ja_JP.UTF-8" gives Japanese even then.
    if (NamesLanguage(settings.systemUiLanguage, "ja"))
        return UiLanguage::Japanese;
    // The order of this list is the order of precedence. It holds pointers to the members, so no
    // string is copied.
    for (const std::string* value :
         {&settings.language, &settings.lcAll, &settings.lcMessages, &settings.lang}) {
        // The first variable with a value ends the loop, whatever language it names: LANGUAGE "fr"
        // with LANG "ja_JP.UTF-8" gives English, as LANG is never reached. In a list only the
        // first entry counts, so "en:ja" is English and "ja:en" Japanese.
        if (!value->empty())
            return NamesLanguage(*value, "ja") ? UiLanguage::Japanese : UiLanguage::English;
    }
    // Reached when the four variables are all empty and neither setting before them has decided.
    return UiLanguage::English;
}

// Reads the environment and the system locale afresh at each call and keeps nothing between calls.
UiLanguage UserUiLanguage() {
    LanguageSettings settings;
    settings.forced = Environment("ZELTRA_UI_LANGUAGE");
    const QStringList uiLanguages = QLocale::system().uiLanguages();
    // first() must not be called on an empty list. Without an entry the field stays empty, names
    // no language and leaves the choice to the variables.
    if (!uiLanguages.isEmpty())
        settings.systemUiLanguage = uiLanguages.first().toStdString();
    settings.language = Environment("LANGUAGE");
    settings.lcAll = Environment("LC_ALL");
    settings.lcMessages = Environment("LC_MESSAGES");
    settings.lang = Environment("LANG");
    return ChooseUiLanguage(settings);
}

// Returns a copy of the text, so the caller may change it or fill in its placeholders without
// touching the table. An id without a row is an ordinary answer and not an error: Caption and
// ToolTip add their base to any tag, and not each tag has both texts.
std::optional<std::string> LoadResString(int id, UiLanguage language) {
    // Finds the first row whose id is not less than the one asked for; that row need not be a
    // match.
    const auto it = std::lower_bound(kStrings.begin(), kStrings.end(), id,
                                     [](const ResString& s, int key) { return s.id < key; });
    // The test for the end comes first, since there is no row to read there: 1600 lies past the
    // last id, 1551. Inside the table a gap shows as a different id: 1023, the caption of tag 23,
    // stops at row 1031 and gives nothing.
    if (it == kStrings.end() || it->id != id)
        return std::nullopt;
    return language == UiLanguage::Japanese ? it->japanese : it->english;
}

} // namespace zeltra
