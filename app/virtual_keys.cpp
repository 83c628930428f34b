/*
 * Translates keys by linear search through constant tables: runs of consecutive keys first, then
 * single keys. A keypad press tries the keypad tables before the main ones, because Qt uses the
 * same key value for both blocks and only a modifier tells them apart. The event overload just
 * unpacks the key and that modifier for the other one.
 */
#include "app/virtual_keys.h"

#include <QKeyEvent>

#include <array>

namespace zeltra {

namespace {

// Consecutive Qt keys with consecutive numbers.
struct KeyRange {
    // Both ends belong to the range.
    int first;
    int last;
    // The number of the first key; each later key adds its distance from it.
    int code;
};

// Several keys may share one number, as Return and Enter share 13, so the table cannot be read
// backwards to a single key.
struct KeyCode {
    int key;
    int code;
};

// Key_C lies 2 past Key_A and so gives 65 + 2 = 67. These runs are searched before kCodes, so an
// entry there for a key inside a run would have no effect.
constexpr std::array kRanges = std::to_array<KeyRange>({
    {Qt::Key_A, Qt::Key_Z, 65},
    {Qt::Key_0, Qt::Key_9, 48},
    {Qt::Key_F1, Qt::Key_F24, 112},
});

// Keypad 7 gives 96 + 7 = 103, where the main block's 7 gives 55.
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

// The first match wins, so a key needs exactly one entry here. Asterisk, plus, comma, minus,
// period and slash also stand in kKeypadCodes with other numbers: asterisk is 106 from the keypad
// but 56, the 8 key, from the main block.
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

// The array sizes are deduced, so the same search serves the keypad tables and the main ones.
template <size_t R, size_t C>
int Lookup(const std::array<KeyRange, R>& ranges, const std::array<KeyCode, C>& codes, int key) {
    for (const KeyRange& range : ranges)
        if (key >= range.first && key <= range.last)
            return range.code + (key - range.first);
    for (const KeyCode& entry : codes)
        if (entry.key == key)
            return entry.code;
    // No table entry has the number 0, so a caller can test the result as a plain condition.
    return 0;
}

} // namespace

int VirtualKeyOf(Qt::Key key, bool keypad) {
    // Keypad Enter is in neither keypad table, so the lookup gives 0 and control falls through to
    // the main tables, which give 13.
    if (keypad)
        if (const int code = Lookup(kKeypadRanges, kKeypadCodes, key))
            return code;
    return Lookup(kRanges, kCodes, key);
}

int VirtualKeyOf(const QKeyEvent& event) {
    return VirtualKeyOf(static_cast<Qt::Key>(event.key()),
                        event.modifiers().testFlag(Qt::KeypadModifier));
}

} // namespace zeltra
