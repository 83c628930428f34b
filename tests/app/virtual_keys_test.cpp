/*
 * Checks the way from a Qt key to a virtual key number, and from that number to the name shown for
 * it. One table of keys and expected numbers feeds four of the tests: the direct lookup, the
 * lookup from a key event, the reach of the default bindings, and the naming of the numbers. A row
 * added there therefore has to hold in all four. The remaining test has its own list of numbers
 * and names, including numbers that no row produces.
 */
#include "app/virtual_keys.h"
#include "config/key_config_file.h"

#include <QKeyEvent>

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

namespace zeltra {
namespace {

// The keypad flag is part of the key's identity, since Qt reports the same key value for both
// blocks: Key_0 gives 48 from the main block and 96 from the keypad. A code of 0 means that the
// key has no number.
struct KeyCase {
    Qt::Key key;
    bool keypad;
    int code;
};

const std::vector<KeyCase>& Cases() {
    // Built on the first call and shared by reference afterwards.
    static const std::vector<KeyCase> cases = {
        // The keys of the default bindings.
        {Qt::Key_Z, false, 90},
        {Qt::Key_S, false, 83},
        {Qt::Key_X, false, 88},
        {Qt::Key_D, false, 68},
        {Qt::Key_C, false, 67},
        {Qt::Key_F, false, 70},
        {Qt::Key_V, false, 86},
        {Qt::Key_Shift, false, 16},
        {Qt::Key_Space, false, 32},
        {Qt::Key_N, false, 78},
        {Qt::Key_J, false, 74},
        {Qt::Key_M, false, 77},
        {Qt::Key_K, false, 75},
        {Qt::Key_Comma, false, 188},
        {Qt::Key_L, false, 76},
        {Qt::Key_Period, false, 190},
        {Qt::Key_Return, false, 13},
        {Qt::Key_Enter, true, 13},
        // The ends of the letter, digit and function-key runs.
        {Qt::Key_A, false, 65},
        {Qt::Key_0, false, 48},
        {Qt::Key_1, false, 49},
        {Qt::Key_2, false, 50},
        {Qt::Key_9, false, 57},
        {Qt::Key_0, true, 96},
        {Qt::Key_9, true, 105},
        {Qt::Key_F1, false, 112},
        {Qt::Key_F12, false, 123},
        {Qt::Key_F24, false, 135},
        // The rest of the board.
        {Qt::Key_Control, false, 17},
        {Qt::Key_Alt, false, 18},
        {Qt::Key_Tab, false, 9},
        {Qt::Key_Backtab, false, 9},
        {Qt::Key_Backspace, false, 8},
        {Qt::Key_Escape, false, 27},
        {Qt::Key_Left, false, 37},
        {Qt::Key_Up, false, 38},
        {Qt::Key_Right, false, 39},
        {Qt::Key_Down, false, 40},
        {Qt::Key_Insert, false, 45},
        {Qt::Key_Delete, false, 46},
        {Qt::Key_Home, false, 36},
        {Qt::Key_End, false, 35},
        {Qt::Key_PageUp, false, 33},
        {Qt::Key_PageDown, false, 34},
        {Qt::Key_Minus, false, 189},
        {Qt::Key_Equal, false, 187},
        {Qt::Key_Slash, false, 191},
        {Qt::Key_Semicolon, false, 186},
        {Qt::Key_Apostrophe, false, 222},
        {Qt::Key_BracketLeft, false, 219},
        {Qt::Key_BracketRight, false, 221},
        {Qt::Key_Backslash, false, 220},
        {Qt::Key_QuoteLeft, false, 192},
        {Qt::Key_Asterisk, true, 106},
        {Qt::Key_Plus, true, 107},
        {Qt::Key_Minus, true, 109},
        {Qt::Key_Period, true, 110},
        {Qt::Key_Slash, true, 111},
        // Keypad keys without Num Lock are the main block's.
        {Qt::Key_Up, true, 38},
        {Qt::Key_Insert, true, 45},
        {Qt::Key_Clear, true, 12},
        // Shift held: the symbol names the key under it.
        {Qt::Key_Less, false, 188},
        {Qt::Key_Greater, false, 190},
        {Qt::Key_Exclam, false, 49},
        {Qt::Key_At, false, 50},
        {Qt::Key_ParenRight, false, 48},
        {Qt::Key_Asterisk, false, 56},
        {Qt::Key_Plus, false, 187},
        {Qt::Key_Underscore, false, 189},
        {Qt::Key_Question, false, 191},
        {Qt::Key_Colon, false, 186},
        {Qt::Key_QuoteDbl, false, 222},
        {Qt::Key_BraceLeft, false, 219},
        {Qt::Key_BraceRight, false, 221},
        {Qt::Key_Bar, false, 220},
        {Qt::Key_AsciiTilde, false, 192},
        // No number.
        {Qt::Key_unknown, false, 0},
        {Qt::Key_VolumeUp, false, 0},
        {Qt::Key_Eacute, false, 0},
    };
    return cases;
}

TEST(VirtualKeysTest, QtKeysGiveTheirVirtualKeyNumbers) {
    for (const KeyCase& c : Cases()) {
        // The key is printed in hex because Qt's keys without a character start at 0x01000000,
        // which is hard to recognise in decimal.
        EXPECT_EQ(VirtualKeyOf(c.key, c.keypad), c.code)
            << "key 0x" << std::hex << c.key << " keypad " << c.keypad;
    }
}

TEST(VirtualKeysTest, KeyEventsCarryTheKeypadFlag) {
    for (const KeyCase& c : Cases()) {
        // Shift is added to every event, also for rows that are not shifted symbols, and must not
        // change the number: keypad 0 stays 96 and Key_Up stays 38. Only the keypad flag may make
        // a difference.
        const Qt::KeyboardModifiers modifiers =
            (c.keypad ? Qt::KeypadModifier : Qt::NoModifier) | Qt::ShiftModifier;
        const QKeyEvent press(QEvent::KeyPress, c.key, modifiers);
        EXPECT_EQ(VirtualKeyOf(press), c.code) << "key 0x" << std::hex << c.key;
    }
}

TEST(VirtualKeysTest, EveryKeyOfTheDefaultBindingsCanBePressed) {
    // Filled with what VirtualKeyOf returns, not with the expected codes, so the check below rests
    // on the function itself.
    std::set<int> reachable;
    for (const KeyCase& c : Cases())
        reachable.insert(VirtualKeyOf(c.key, c.keypad));
    const KeyTable defaults = DefaultKeyTable();
    for (size_t code = 0; code < defaults.size(); ++code) {
        // The index into the table is the virtual key number, and a nonzero entry marks it as
        // bound. If entry 90 is set, for example, 90 must be in the set, where Key_Z puts it.
        if (defaults[code] != 0) {
            // This also fails when a newly bound key merely lacks a row in Cases(), so a new
            // default binding needs one there.
            EXPECT_TRUE(reachable.count(static_cast<int>(code))) << code;
        }
    }
}

TEST(VirtualKeysTest, NumbersShowAsTheNamesOfTheirKeys) {
    // A number without a name of its own falls back to "Key " and the number: 136, just past F24
    // at 135, shows as "Key 136". 160 has a name although the Shift row in Cases() gives 16.
    const std::pair<int, const char*> names[] = {
        {90, "Z"},           {65, "A"},     {48, "0"},     {57, "9"},        {188, "Comma"},
        {190, "Period"},     {13, "Enter"}, {16, "Shift"}, {32, "Space"},    {112, "F1"},
        {123, "F12"},        {135, "F24"},  {38, "Up"},    {96, "Num 0"},    {105, "Num 9"},
        {106, "Num *"},      {9, "Tab"},    {27, "Esc"},   {33, "Page Up"},  {219, "Left Bracket"},
        {160, "Left Shift"}, {0, "Key 0"},  {7, "Key 7"},  {136, "Key 136"}, {255, "Key 255"},
    };
    for (const auto& [code, name] : names)
        EXPECT_EQ(VirtualKeyName(code).toStdString(), name) << code;
}

TEST(VirtualKeysTest, EveryKeyThatGivesANumberHasAName) {
    for (const KeyCase& c : Cases())
        if (c.code != 0) {
            // The fallback is recognised by its prefix, so no real key name may begin with "Key ".
            // Code 0 is left out above because its name is the fallback "Key 0".
            EXPECT_FALSE(VirtualKeyName(c.code).startsWith("Key ")) << c.code;
        }
    // No two numbers look alike in the key list.
    std::map<std::string, int> seen;
    for (int code = 0; code < 256; ++code) {
        // emplace keeps the first entry when the name is already there, so on a clash the message
        // can give both the earlier number and the present one.
        const auto [at, added] = seen.emplace(VirtualKeyName(code).toStdString(), code);
        EXPECT_TRUE(added) << code << " and " << at->second << " are both " << at->first;
    }
}

} // namespace
} // namespace zeltra
