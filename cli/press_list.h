#pragma once
// A press list for a simulated user play: one press per line, "TIME_MS LANE", TIME_MS from the
// play's start (fractions allowed), LANE the play channel (11 to 19, 21 to 29); "TIME_MS LANE up"
// is the lane's key coming up. A press whose lane has no "up" before its next press comes up at
// once. Blank lines and lines starting with "#" are passed over.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace zeltra::cli {

struct Press {
    double ms = 0;
    int lane = 0;
    bool up = false;
    // For a press: when its key comes up, if the list says so.
    std::optional<double> upMs;
};

struct PressListResult {
    // The presses in the order they happen (the file's order at one time), each with its "up"
    // when it has one; "up" lines themselves are not listed.
    std::vector<Press> presses;
    // Empty when every line read; else "LINE: what is wrong".
    std::string error;
};

PressListResult ReadPressList(std::string_view text);

} // namespace zeltra::cli
