#pragma once
// Just enough JSON for the tool's output: quoted strings and shortest round-trip numbers.

#include <string>
#include <string_view>
#include <vector>

namespace zeltra::cli {

std::string JsonString(std::string_view text);
// Shortest decimal that reads back as the same value of the given width; null when not finite.
std::string JsonNumber(float value);
std::string JsonNumber(double value);
std::string JsonStringArray(const std::vector<std::string>& items);

} // namespace zeltra::cli
