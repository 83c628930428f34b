/*
 * Turns Qt keys into virtual-key numbers, and such numbers into names, by constant tables. Runs of
 * consecutive keys take one row each, and the remaining keys have rows of their own. A keypad key
 * is looked up in the keypad's tables first and then in the main ones. Names are found from the
 * number alone, so keys that share a number also share a name.
 */
#include "app/virtual_keys.h"

#include <QKeyEvent>

#include <array>

namespace zeltra {

namespace {

// Consecutive Qt keys with consecutive numbers.
struct KeyRange {
    // Both ends belong to the run.
    int first;
    int last;
    // The number of `first`; the keys after it count up from here.
    int code;
};

struct KeyCode {
    int key;
    int code;
};

// F24 is the 24th key from 112 and so gets 112 + 23 = 135, the upper bound that VirtualKeyName
// uses for function keys.
constexpr std::array kRanges = std::to_array<KeyRange>({
    {Qt::Key_A, Qt::Key_Z, 65},
    {Qt::Key_0, Qt::Key_9, 48},
    {Qt::Key_F1, Qt::Key_F24, 112},
});

// Searched only for keypad keys: 7 gives 96 + 7 = 103 there, and 48 + 7 = 55 on the main block.
constexpr std::array kKeypadRanges = std::to_array<KeyRange>({
    {Qt::Key_0, Qt::Key_9, 96},
});

// The keypad's own numbers; its other keys (arrows and the like without Num Lock, Enter) share
// the main block's.
constexpr std::array kKeypadCodes = std::to_array<KeyCode>({
    {Qt::Key_Asterisk, 106},
    {Qt::Key_Plus, 107},
    {Qt::Key_Comma, 108},
    {Qt::Key_Minus, 109},
    {Qt::Key_Period, 110},
    {Qt::Key_Slash, 111},
});

// Several Qt keys may lead to one number, but a Qt key should have only one row: the first match
// is taken, and a later one would never be reached.
constexpr std::array kCodes = std::to_array<KeyCode>({
    {Qt::Key_Backspace, 8},
    {Qt::Key_Tab, 9},
    {Qt::Key_Backtab, 9}, // Shift+Tab
    {Qt::Key_Clear, 12},  // keypad 5 without Num Lock
    {Qt::Key_Return, 13},
    {Qt::Key_Enter, 13},
    {Qt::Key_Shift, 16},
    {Qt::Key_Control, 17},
    {Qt::Key_Alt, 18},
    {Qt::Key_AltGr, 18},
    {Qt::Key_Pause, 19},
    {Qt::Key_CapsLock, 20},
    {Qt::Key_Escape, 27},
    {Qt::Key_Henkan, 28},
    {Qt::Key_Muhenkan, 29},
    {Qt::Key_Space, 32},
    {Qt::Key_PageUp, 33},
    {Qt::Key_PageDown, 34},
    {Qt::Key_End, 35},
    {Qt::Key_Home, 36},
    {Qt::Key_Left, 37},
    {Qt::Key_Up, 38},
    {Qt::Key_Right, 39},
    {Qt::Key_Down, 40},
    {Qt::Key_Print, 44},
    {Qt::Key_Insert, 45},
    {Qt::Key_Delete, 46},
    {Qt::Key_Help, 47},
    {Qt::Key_Meta, 91},
    {Qt::Key_Super_L, 91},
    {Qt::Key_Super_R, 92},
    {Qt::Key_Menu, 93},
    {Qt::Key_NumLock, 144},
    {Qt::Key_ScrollLock, 145},
    {Qt::Key_Semicolon, 186},
    {Qt::Key_Equal, 187},
    {Qt::Key_Comma, 188},
    {Qt::Key_Minus, 189},
    {Qt::Key_Period, 190},
    {Qt::Key_Slash, 191},
    {Qt::Key_QuoteLeft, 192},
    {Qt::Key_BracketLeft, 219},
    {Qt::Key_Backslash, 220},
    {Qt::Key_BracketRight, 221},
    {Qt::Key_Apostrophe, 222},
    // With Shift held Qt names the symbol, not the key: these are the US layout's.
    {Qt::Key_ParenRight, 48},
    {Qt::Key_Exclam, 49},
    {Qt::Key_At, 50},
    {Qt::Key_NumberSign, 51},
    {Qt::Key_Dollar, 52},
    {Qt::Key_Percent, 53},
    {Qt::Key_AsciiCircum, 54},
    {Qt::Key_Ampersand, 55},
    {Qt::Key_Asterisk, 56},
    {Qt::Key_ParenLeft, 57},
    {Qt::Key_Colon, 186},
    {Qt::Key_Plus, 187},
    {Qt::Key_Less, 188},
    {Qt::Key_Underscore, 189},
    {Qt::Key_Greater, 190},
    {Qt::Key_Question, 191},
    {Qt::Key_AsciiTilde, 192},
    {Qt::Key_BraceLeft, 219},
    {Qt::Key_Bar, 220},
    {Qt::Key_BraceRight, 221},
    {Qt::Key_QuoteDbl, 222},
});

// The names are read as Latin-1, so they must keep to its characters.
struct KeyName {
    int code;
    const char* name;
};

// Names of the numbers outside the letter, digit, keypad digit and function-key runs. The
// left and right modifier keys never come from this window system, but a key file may hold them.
constexpr std::array kNames = std::to_array<KeyName>({
    {8, "Backspace"},    {9, "Tab"},
    {12, "Clear"},       {13, "Enter"},
    {16, "Shift"},       {17, "Ctrl"},
    {18, "Alt"},         {19, "Pause"},
    {20, "Caps Lock"},   {27, "Esc"},
    {28, "Henkan"},      {29, "Muhenkan"},
    {32, "Space"},       {33, "Page Up"},
    {34, "Page Down"},   {35, "End"},
    {36, "Home"},        {37, "Left"},
    {38, "Up"},          {39, "Right"},
    {40, "Down"},        {44, "Print Screen"},
    {45, "Insert"},      {46, "Delete"},
    {47, "Help"},        {91, "Super"},
    {92, "Right Super"}, {93, "Menu"},
    {106, "Num *"},      {107, "Num +"},
    {108, "Num ,"},      {109, "Num -"},
    {110, "Num ."},      {111, "Num /"},
    {144, "Num Lock"},   {145, "Scroll Lock"},
    {160, "Left Shift"}, {161, "Right Shift"},
    {162, "Left Ctrl"},  {163, "Right Ctrl"},
    {164, "Left Alt"},   {165, "Right Alt"},
    {186, "Semicolon"},  {187, "Equals"},
    {188, "Comma"},      {189, "Minus"},
    {190, "Period"},     {191, "Slash"},
    {192, "Backquote"},  {219, "Left Bracket"},
    {220, "Backslash"},  {221, "Right Bracket"},
    {222, "Apostrophe"},
});

// Tries the runs, then the single keys, and returns 0 when neither has the key; no row may
// therefore use 0 as its number. Key_C lies two after Key_A and gives 65 + 2 = 67. The sizes are
// template parameters so that tables of different lengths can be passed.
template <size_t R, size_t C>
int Lookup(const std::array<KeyRange, R>& ranges, const std::array<KeyCode, C>& codes, int key) {
    for (const KeyRange& range : ranges)
        if (key >= range.first && key <= range.last)
            return range.code + (key - range.first);
    for (const KeyCode& entry : codes)
        if (entry.key == key)
            return entry.code;
    return 0;
}

} // namespace

int VirtualKeyOf(Qt::Key key, bool keypad) {
    // A 0 from the keypad's tables means only that the key has no number of its own there, so the
    // search goes on in the main tables. The asterisk gives 106 with `keypad` set, and 56, the
    // number of the 8 key, without it.
    if (keypad)
        if (const int code = Lookup(kKeypadRanges, kKeypadCodes, key))
            return code;
    return Lookup(kRanges, kCodes, key);
}

int VirtualKeyOf(const QKeyEvent& event) {
    return VirtualKeyOf(static_cast<Qt::Key>(event.key()),
                        event.modifiers().testFlag(Qt::KeypadModifier));
}

QString VirtualKeyName(int code) {
    // For capital letters and digits the number equals the character code, so 90 is shown as "Z".
    // The codes of small letters mean other keys here: 97, the code of "a", is "Num 1".
    if ((code >= 'A' && code <= 'Z') || (code >= '0' && code <= '9'))
        return QString(QChar(code));
    if (code >= 96 && code <= 105)
        return QStringLiteral("Num %1").arg(code - 96);
    // Counts from 1, unlike the keypad's digits: 112 - 111 gives "F1", while 96 - 96 gives "Num
    // 0".
    if (code >= 112 && code <= 135)
        return QStringLiteral("F%1").arg(code - 111);
    for (const KeyName& entry : kNames)
        if (entry.code == code)
            return QString::fromLatin1(entry.name);
    // The result is never empty, even for the 0 of a key without a number, which reads "Key 0".
    return QStringLiteral("Key %1").arg(code);
}

} // namespace zeltra
