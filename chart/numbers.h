#pragma once
// Number conversions as chart files need them: rounding to even, strict and leading-number
// parsing, and the two-character hexadecimal indexes.

#include <cmath>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace zeltra {

// Nearest whole number, ties to even.
inline double RoundHalfEven(double value) {
    return std::nearbyint(value);
}

// Rounds to even; nothing when the result does not fit 32 (or 16) bits or is not finite.
std::optional<int32_t> ToWhole32(double value);
std::optional<int16_t> ToWhole16(double value);
// Rounds to even and clamps into the 32-bit range (NaN gives 0).
int32_t ToWhole32Clamped(double value);

// Spaces (not tabs) removed from both ends.
std::string_view TrimSpaces(std::string_view text);
// Up to `length` characters from `pos`; empty past the end (never throws).
inline std::string_view Slice(std::string_view text, size_t pos, size_t length) {
    return pos < text.size() ? text.substr(pos, length) : std::string_view();
}

// Characters from 1-based column `column` to the end, "" when the text is shorter.
std::string_view FromColumn(std::string_view text, size_t column);

// The whole text must be a decimal number: sign, digits, fraction, exponent.
std::optional<double> ParseNumber(std::string_view text);
std::optional<float> ParseFloat(std::string_view text);
// Rounded to even; nothing when not a number or out of range.
std::optional<int32_t> ParseWhole(std::string_view text);

// The longest leading decimal number (sign, digits, fraction), 0 when there is none.
double LeadingNumber(std::string_view text);

// A digit's value, -1 when the character is none: 0-9 then A-Z in either case.
int Base36Digit(char c);
int HexDigit(char c);

// The hexadecimal number the (up to) two characters begin with: "0A" 10, "1Z" 1, "ZZ" 0.
int HexPairValue(std::string_view pair);

// The base-36 number the (up to) two characters begin with: "1Z" 71, "zz" 1295, "1!" 1.
int Base36LeadingValue(std::string_view pair);

// Two base-36 digits (0-9, then A-Z in either case): "01" 1, "1Z" 71, "ZZ" 1295. Nothing when
// the text is not exactly two such digits.
std::optional<int> Base36PairValue(std::string_view pair);
// The two base-36 digits (upper case) that name an index of 0 to 1295: 71 gives "1Z".
std::string Base36PairName(int index);

} // namespace zeltra
