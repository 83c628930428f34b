/*
 * Converts chart text to numbers and back. Strict parsing checks the whole text against one
 * decimal grammar before std::from_chars converts it, while the leading-number functions keep
 * whatever valid start they find. Whole numbers are rounded half to even first and range-checked
 * afterwards.
 */
#include "chart/numbers.h"

#include <charconv>
#include <limits>

namespace zeltra {

namespace {

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

// Length of a well-formed decimal number at the start of `text` (0 when none).
size_t DecimalPrefix(std::string_view text, bool allowExponent) {
    size_t i = 0;
    if (i < text.size() && (text[i] == '+' || text[i] == '-'))
        ++i;
    size_t digits = 0;
    while (i < text.size() && IsDigit(text[i])) {
        ++i;
        ++digits;
    }
    if (i < text.size() && text[i] == '.') {
        size_t j = i + 1;
        size_t fraction = 0;
        while (j < text.size() && IsDigit(text[j])) {
            ++j;
            ++fraction;
        }
        // Accepts "5." and ".5" but not a lone ".", which has no digit on either side.
        if (digits + fraction > 0) {
            i = j;
            digits += fraction;
        }
    }
    if (digits == 0)
        return 0;
    if (allowExponent && i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
        size_t j = i + 1;
        if (j < text.size() && (text[j] == '+' || text[j] == '-'))
            ++j;
        const size_t start = j;
        while (j < text.size() && IsDigit(text[j]))
            ++j;
        // An exponent counts only with a digit after it: "1e" has a prefix of length 1, so strict
        // parsing refuses it.
        if (j > start)
            i = j;
    }
    return i;
}

template <typename T> std::optional<T> ParseStrict(std::string_view text) {
    // Checking the grammar first keeps out words such as "inf" and "nan", which std::from_chars
    // would accept.
    if (text.empty() || DecimalPrefix(text, true) != text.size())
        return std::nullopt;
    // std::from_chars takes a leading minus but not a plus.
    if (text.front() == '+')
        text.remove_prefix(1);
    T value{};
    const auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc() || ptr != text.data() + text.size())
        return std::nullopt;
    return value;
}

template <typename T> std::optional<T> ToWhole(double value) {
    // NaN would slip through the range test below, since its comparisons are false, and reach an
    // undefined cast.
    if (!std::isfinite(value))
        return std::nullopt;
    // Rounding comes before the range test: for 16 bits 32767.4 fits, while 32767.5 rounds to
    // 32768 and is refused.
    const double rounded = RoundHalfEven(value);
    if (rounded < static_cast<double>(std::numeric_limits<T>::min()) ||
        rounded > static_cast<double>(std::numeric_limits<T>::max()))
        return std::nullopt;
    return static_cast<T>(rounded);
}

} // namespace

int Base36Digit(char c) {
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'A' && c <= 'Z')
        return c - 'A' + 10;
    if (c >= 'a' && c <= 'z')
        return c - 'a' + 10;
    return -1;
}

// Hexadecimal digits are the first sixteen base-36 digits.
int HexDigit(char c) {
    // "G" has the base-36 value 16 and so becomes -1; a -1 from a non-digit passes through
    // unchanged.
    const int digit = Base36Digit(c);
    return digit < 16 ? digit : -1;
}

std::optional<int32_t> ToWhole32(double value) {
    return ToWhole<int32_t>(value);
}
std::optional<int16_t> ToWhole16(double value) {
    return ToWhole<int16_t>(value);
}

int32_t ToWhole32Clamped(double value) {
    if (std::isnan(value))
        return 0;
    const double rounded = RoundHalfEven(value);
    // Limits are tested before the cast, because casting an out-of-range double is undefined.
    // Infinities end at the limits too.
    if (rounded <= static_cast<double>(std::numeric_limits<int32_t>::min()))
        return std::numeric_limits<int32_t>::min();
    if (rounded >= static_cast<double>(std::numeric_limits<int32_t>::max()))
        return std::numeric_limits<int32_t>::max();
    return static_cast<int32_t>(rounded);
}

std::string_view TrimSpaces(std::string_view text) {
    while (!text.empty() && text.front() == ' ')
        text.remove_prefix(1);
    while (!text.empty() && text.back() == ' ')
        text.remove_suffix(1);
    return text;
}

std::string_view FromColumn(std::string_view text, size_t column) {
    // Column 0 wraps to the largest size_t and gives an empty view.
    return column - 1 < text.size() ? text.substr(column - 1) : std::string_view();
}

std::optional<double> ParseNumber(std::string_view text) {
    return ParseStrict<double>(text);
}
std::optional<float> ParseFloat(std::string_view text) {
    return ParseStrict<float>(text);
}

std::optional<int32_t> ParseWhole(std::string_view text) {
    // Going through double lets fractions and exponents in: "2.5" gives 2 and "1.5e2" gives 150.
    const auto number = ParseNumber(text);
    return number ? ToWhole32(*number) : std::nullopt;
}

double LeadingNumber(std::string_view text) {
    // Measure and channel fields are nearly always plain digits.
    size_t digits = 0;
    int64_t whole = 0;
    // Stopping at 15 digits keeps the value exact as a double and far from overflowing int64_t.
    while (digits < text.size() && digits < 15 && IsDigit(text[digits]))
        whole = whole * 10 + (text[digits++] - '0');
    // The quick result stands only if the number really ended: "003:" gives 3, but "12.5" or a
    // sixteenth digit goes on to the full parse, as do signs and empty text.
    if (digits > 0 && (digits == text.size() || (text[digits] != '.' && !IsDigit(text[digits]))))
        return static_cast<double>(whole);

    // Exponents are not read here, so "1.5e3" gives 1.5, in line with the quick path, where "1e5"
    // gives 1.
    const size_t length = DecimalPrefix(text, false);
    if (length == 0)
        return 0;
    std::string_view number = text.substr(0, length);
    if (number.front() == '+')
        number.remove_prefix(1);
    // Stays 0 if the number is too large for a double, as std::from_chars then leaves its output
    // untouched.
    double value = 0;
    std::from_chars(number.data(), number.data() + number.size(), value);
    return value;
}

namespace {

template <int Base, typename Digit> int LeadingPairValue(std::string_view pair, Digit digitOf) {
    int value = 0;
    for (size_t i = 0; i < pair.size() && i < 2; ++i) {
        const int digit = digitOf(pair[i]);
        // Keeps what was read so far: "1Z" in base 16 stops at the Z with 1, and a bad first
        // character leaves 0.
        if (digit < 0)
            break;
        value = value * Base + digit;
    }
    return value;
}

} // namespace

int HexPairValue(std::string_view pair) {
    return LeadingPairValue<16>(pair, HexDigit);
}

int Base36LeadingValue(std::string_view pair) {
    return LeadingPairValue<36>(pair, Base36Digit);
}

std::optional<int> Base36PairValue(std::string_view pair) {
    // Unlike the leading-value functions, this one refuses short, long or partly valid text, so a
    // real index 0 differs from a bad one.
    if (pair.size() != 2)
        return std::nullopt;
    const int high = Base36Digit(pair[0]);
    const int low = Base36Digit(pair[1]);
    if (high < 0 || low < 0)
        return std::nullopt;
    return high * 36 + low;
}

std::string Base36PairName(int index) {
    static constexpr char kDigits[] = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ";
    if (index < 0 || index >= 36 * 36)
        return "??";
    // 71 splits into 1 and 35, giving "1Z".
    return {kDigits[index / 36], kDigits[index % 36]};
}

} // namespace zeltra
