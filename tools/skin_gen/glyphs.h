#pragma once
// Pixel fonts drawn into the skin image: the small 3 x 5 font of the playfield texts and the
// bold 5 x 6 letters and digits that the judgement and combo sprites are scaled up from.
// A glyph is a list of rows, top first; 'X' marks a lit pixel.

#include <array>

namespace skin {

using SmallGlyph = std::array<const char*, 5>;

// Character codes 33 ('!') to 126 ('~'), in code order.
inline constexpr std::array<SmallGlyph, 94> kSmallFont = {{
    {".X.", ".X.", ".X.", "...", ".X."}, // !
    {"X.X", "X.X", "...", "...", "..."}, // "
    {"X.X", "XXX", "X.X", "XXX", "X.X"}, // #
    {".XX", "XX.", ".X.", ".XX", "XX."}, // $
    {"X.X", "..X", ".X.", "X..", "X.X"}, // %
    {".X.", "X.X", ".X.", "X.X", ".XX"}, // &
    {".X.", ".X.", "...", "...", "..."}, // '
    {"..X", ".X.", ".X.", ".X.", "..X"}, // (
    {"X..", ".X.", ".X.", ".X.", "X.."}, // )
    {"...", "X.X", ".X.", "X.X", "..."}, // *
    {"...", ".X.", "XXX", ".X.", "..."}, // +
    {"...", "...", "...", ".X.", "X.."}, // ,
    {"...", "...", "XXX", "...", "..."}, // -
    {"...", "...", "...", "...", ".X."}, // .
    {"..X", "..X", ".X.", "X..", "X.."}, // /
    {"XXX", "X.X", "X.X", "X.X", "XXX"}, // 0
    {".X.", "XX.", ".X.", ".X.", "XXX"}, // 1
    {"XXX", "..X", "XXX", "X..", "XXX"}, // 2
    {"XXX", "..X", ".XX", "..X", "XXX"}, // 3
    {"X.X", "X.X", "XXX", "..X", "..X"}, // 4
    {"XXX", "X..", "XXX", "..X", "XXX"}, // 5
    {"XXX", "X..", "XXX", "X.X", "XXX"}, // 6
    {"XXX", "..X", "..X", ".X.", ".X."}, // 7
    {"XXX", "X.X", "XXX", "X.X", "XXX"}, // 8
    {"XXX", "X.X", "XXX", "..X", "XXX"}, // 9
    {"...", ".X.", "...", ".X.", "..."}, // :
    {"...", ".X.", "...", ".X.", "X.."}, // ;
    {"..X", ".X.", "X..", ".X.", "..X"}, // <
    {"...", "XXX", "...", "XXX", "..."}, // =
    {"X..", ".X.", "..X", ".X.", "X.."}, // >
    {"XXX", "..X", ".XX", "...", ".X."}, // ?
    {"XXX", "X.X", "X.X", "X..", ".XX"}, // @
    {".X.", "X.X", "XXX", "X.X", "X.X"}, // A
    {"XX.", "X.X", "XX.", "X.X", "XX."}, // B
    {".XX", "X..", "X..", "X..", ".XX"}, // C
    {"XX.", "X.X", "X.X", "X.X", "XX."}, // D
    {"XXX", "X..", "XX.", "X..", "XXX"}, // E
    {"XXX", "X..", "XX.", "X..", "X.."}, // F
    {".XX", "X..", "X.X", "X.X", ".XX"}, // G
    {"X.X", "X.X", "XXX", "X.X", "X.X"}, // H
    {"XXX", ".X.", ".X.", ".X.", "XXX"}, // I
    {"..X", "..X", "..X", "X.X", ".X."}, // J
    {"X.X", "X.X", "XX.", "X.X", "X.X"}, // K
    {"X..", "X..", "X..", "X..", "XXX"}, // L
    {"X.X", "XXX", "XXX", "X.X", "X.X"}, // M
    {"XX.", "X.X", "X.X", "X.X", "X.X"}, // N
    {".X.", "X.X", "X.X", "X.X", ".X."}, // O
    {"XX.", "X.X", "XX.", "X..", "X.."}, // P
    {".X.", "X.X", "X.X", "XX.", ".XX"}, // Q
    {"XX.", "X.X", "XX.", "X.X", "X.X"}, // R
    {".XX", "X..", ".X.", "..X", "XX."}, // S
    {"XXX", ".X.", ".X.", ".X.", ".X."}, // T
    {"X.X", "X.X", "X.X", "X.X", "XXX"}, // U
    {"X.X", "X.X", "X.X", "X.X", ".X."}, // V
    {"X.X", "X.X", "XXX", "XXX", "X.X"}, // W
    {"X.X", "X.X", ".X.", "X.X", "X.X"}, // X
    {"X.X", "X.X", ".X.", ".X.", ".X."}, // Y
    {"XXX", "..X", ".X.", "X..", "XXX"}, // Z
    {"XX.", "X..", "X..", "X..", "XX."}, // [
    {"X..", "X..", ".X.", "..X", "..X"}, // backslash
    {".XX", "..X", "..X", "..X", ".XX"}, // ]
    {".X.", "X.X", "...", "...", "..."}, // ^
    {"...", "...", "...", "...", "XXX"}, // _
    {"X..", ".X.", "...", "...", "..."}, // `
    {"...", ".XX", "X.X", "X.X", ".XX"}, // a
    {"X..", "XX.", "X.X", "X.X", "XX."}, // b
    {"...", ".XX", "X..", "X..", ".XX"}, // c
    {"..X", ".XX", "X.X", "X.X", ".XX"}, // d
    {"...", ".X.", "XXX", "X..", ".XX"}, // e
    {"..X", ".X.", "XXX", ".X.", ".X."}, // f
    {"...", ".XX", "X.X", ".XX", "XX."}, // g
    {"X..", "XX.", "X.X", "X.X", "X.X"}, // h
    {".X.", "...", ".X.", ".X.", ".X."}, // i
    {"..X", "...", "..X", "X.X", ".X."}, // j
    {"X..", "X.X", "XX.", "XX.", "X.X"}, // k
    {"XX.", ".X.", ".X.", ".X.", "XXX"}, // l
    {"...", "XXX", "XXX", "X.X", "X.X"}, // m
    {"...", "XX.", "X.X", "X.X", "X.X"}, // n
    {"...", ".X.", "X.X", "X.X", ".X."}, // o
    {"...", "XX.", "X.X", "XX.", "X.."}, // p
    {"...", ".XX", "X.X", ".XX", "..X"}, // q
    {"...", "X.X", "XX.", "X..", "X.."}, // r
    {"...", ".XX", ".X.", "..X", "XX."}, // s
    {".X.", "XXX", ".X.", ".X.", "..X"}, // t
    {"...", "X.X", "X.X", "X.X", ".XX"}, // u
    {"...", "X.X", "X.X", "X.X", ".X."}, // v
    {"...", "X.X", "X.X", "XXX", "XXX"}, // w
    {"...", "X.X", ".X.", ".X.", "X.X"}, // x
    {"X.X", "X.X", ".XX", "..X", "XX."}, // y
    {"...", "XXX", ".XX", "XX.", "XXX"}, // z
    {".XX", ".X.", "X..", ".X.", ".XX"}, // {
    {".X.", ".X.", ".X.", ".X.", ".X."}, // |
    {"XX.", ".X.", "..X", ".X.", "XX."}, // }
    {"...", "X..", "XXX", "..X", "..."}, // ~
}};

using BoldGlyph = std::array<const char*, 6>;

struct BoldLetter {
    char code;
    BoldGlyph rows;
};

// The letters of the judgement words and of FAST and SLOW.
inline constexpr std::array<BoldLetter, 13> kBoldLetters = {{
    {'A', {".XXX.", "X...X", "X...X", "XXXXX", "X...X", "X...X"}},
    {'B', {"XXXX.", "X...X", "XXXX.", "X...X", "X...X", "XXXX."}},
    {'D', {"XXXX.", "X...X", "X...X", "X...X", "X...X", "XXXX."}},
    {'E', {"XXXXX", "X....", "XXXX.", "X....", "X....", "XXXXX"}},
    {'F', {"XXXXX", "X....", "XXXX.", "X....", "X....", "X...."}},
    {'G', {".XXXX", "X....", "X.XXX", "X...X", "X...X", ".XXX."}},
    {'L', {"X....", "X....", "X....", "X....", "X....", "XXXXX"}},
    {'O', {".XXX.", "X...X", "X...X", "X...X", "X...X", ".XXX."}},
    {'P', {"XXXX.", "X...X", "X...X", "XXXX.", "X....", "X...."}},
    {'R', {"XXXX.", "X...X", "X...X", "XXXX.", "X..X.", "X...X"}},
    {'S', {".XXXX", "X....", ".XXX.", "....X", "....X", "XXXX."}},
    {'T', {"XXXXX", "..X..", "..X..", "..X..", "..X..", "..X.."}},
    {'W', {"X...X", "X...X", "X...X", "X.X.X", "XX.XX", "X...X"}},
}};

// The digits 0 to 9.
inline constexpr std::array<BoldGlyph, 10> kBoldDigits = {{
    {".XXX.", "X..XX", "X.X.X", "X.X.X", "XX..X", ".XXX."},
    {"..X..", ".XX..", "..X..", "..X..", "..X..", ".XXX."},
    {".XXX.", "X...X", "...X.", "..X..", ".X...", "XXXXX"},
    {"XXXX.", "....X", ".XXX.", "....X", "....X", "XXXX."},
    {"...X.", "..XX.", ".X.X.", "X..X.", "XXXXX", "...X."},
    {"XXXXX", "X....", "XXXX.", "....X", "....X", "XXXX."},
    {".XXX.", "X....", "XXXX.", "X...X", "X...X", ".XXX."},
    {"XXXXX", "....X", "...X.", "..X..", "..X..", "..X.."},
    {".XXX.", "X...X", ".XXX.", "X...X", "X...X", ".XXX."},
    {".XXX.", "X...X", "X...X", ".XXXX", "....X", ".XXX."},
}};

} // namespace skin
