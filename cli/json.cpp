/*
 * Turns strings, numbers and string arrays into JSON text, without any shared state. Both
 * JsonNumber overloads go through one template that keeps the width of the value, so 0.1f comes
 * out as 0.1 and not as the longer decimal its double would need.
 */
#include "cli/json.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <string>

namespace zeltra::cli {

namespace {

template <typename T> std::string Shortest(T value) {
    // JSON has no form for NaN or infinity. This must come first, as the integer cast below needs
    // a finite value.
    if (!std::isfinite(value))
        return "null";
    // Whole values as plain integers ("200000", not "2e+05"); they read back the same.
    if (value == std::trunc(value) && std::fabs(value) < T(1e15))
        return std::to_string(static_cast<long long>(value));
    // Ample for the shortest form of a float or a double.
    char buffer[64];
    const auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value);
    return ec == std::errc() ? std::string(buffer, end) : std::string("null");
}

} // namespace

std::string JsonString(std::string_view text) {
    std::string out;
    out.reserve(text.size() + 2);
    out += '"';
    for (const char c : text) {
        switch (c) {
        case '"':
            out += "\\\"";
            break;
        case '\\':
            out += "\\\\";
            break;
        case '\n':
            out += "\\n";
            break;
        case '\r':
            out += "\\r";
            break;
        case '\t':
            out += "\\t";
            break;
        default:
            if (static_cast<unsigned char>(c) < 0x20) {
                char escaped[8];
                std::snprintf(escaped, sizeof escaped, "\\u%04x", static_cast<unsigned>(c));
                out += escaped;
            } else {
                out += c;
            }
        }
    }
    out += '"';
    return out;
}

std::string JsonNumber(float value) {
    return Shortest(value);
}
std::string JsonNumber(double value) {
    return Shortest(value);
}

std::string JsonStringArray(const std::vector<std::string>& items) {
    std::string out = "[";
    for (size_t i = 0; i < items.size(); ++i) {
        if (i)
            out += ',';
        out += JsonString(items[i]);
    }
    out += ']';
    return out;
}

} // namespace zeltra::cli
