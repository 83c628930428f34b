/*
 * Reads a press list in two passes: each line is parsed into one entry, then the time-sorted
 * entries are folded so that a key-up becomes the end time of the press it closes. The first bad
 * line ends the reading with an error and no presses.
 */
#include "cli/press_list.h"

#include "chart/chart.h"
#include "chart/numbers.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace zeltra::cli {

namespace {

std::string_view Trim(std::string_view text) {
    const size_t first = text.find_first_not_of(" \t\r");
    if (first == std::string_view::npos)
        return {};
    return text.substr(first, text.find_last_not_of(" \t\r") - first + 1);
}

// Expects a line already trimmed, so that the first blank ends the time: "1500 11 up" gives 1500
// ms, lane 11 and a key-up.
std::optional<Press> ReadPress(std::string_view line) {
    const size_t blank = line.find_first_of(" \t");
    if (blank == std::string_view::npos)
        return std::nullopt;
    const auto ms = ParseNumber(line.substr(0, blank));
    std::string_view rest = Trim(line.substr(blank + 1));
    bool up = false;
    const size_t second = rest.find_first_of(" \t");
    if (second != std::string_view::npos) {
        if (Trim(rest.substr(second)) != "up")
            return std::nullopt;
        up = true;
        rest = rest.substr(0, second);
    }
    const auto lane = ParseNumber(rest);
    // The range test comes before the cast, so a huge lane never reaches it, and it keeps lane -
    // 11 inside ReadPressList's 19 slots: 11 gives 0, 29 gives 18.
    if (!ms || !std::isfinite(*ms) || *ms < 0 || !lane || *lane != std::floor(*lane) ||
        !(*lane >= 11 && *lane <= 29) || !IsNoteChannel(static_cast<int32_t>(*lane)))
        return std::nullopt;
    return Press{*ms, static_cast<int>(*lane), up, std::nullopt};
}

} // namespace

PressListResult ReadPressList(std::string_view text) {
    PressListResult result;
    size_t number = 0;
    while (!text.empty()) {
        const size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        // Without the npos test a last line with no newline would be read again, as npos + 1 wraps
        // to 0.
        text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
        ++number;
        line = Trim(line);
        if (line.empty() || line.front() == '#')
            continue;
        const auto press = ReadPress(line);
        if (!press) {
            result.error =
                std::to_string(number) +
                ": expected \"TIME_MS LANE\" or \"TIME_MS LANE up\" (TIME_MS 0 or more, LANE "
                "11-19 or 21-29)";
            result.presses.clear();
            return result;
        }
        result.presses.push_back(*press);
    }
    std::vector<Press>& all = result.presses;
    // Stability matters at equal times: an "up" written before a press at the same millisecond
    // closes the earlier press, not the new one.
    std::stable_sort(all.begin(), all.end(),
                     [](const Press& a, const Press& b) { return a.ms < b.ms; });
    // Each press takes the "up" that follows it on its lane before the lane's next press.
    std::vector<Press> presses;
    // Holds positions rather than pointers, because the vector may move its elements as it grows.
    std::array<std::optional<size_t>, 19> open{};
    for (const Press& entry : all) {
        std::optional<size_t>& last = open[static_cast<size_t>(entry.lane - 11)];
        if (entry.up) {
            if (last)
                presses[*last].upMs = entry.ms;
            last.reset();
            continue;
        }
        last = presses.size();
        presses.push_back(entry);
    }
    result.presses = std::move(presses);
    return result;
}

} // namespace zeltra::cli
