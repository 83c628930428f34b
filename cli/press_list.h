#pragma once
// A press list for a simulated user play: one press per line, "TIME_MS LANE", TIME_MS from the
// play's start (fractions allowed), LANE the play channel (11 to 19, 21 to 29). Blank lines and
// lines starting with "#" are passed over.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace zeltra::cli {

struct Press {
    double ms = 0;
    int lane = 0;
};

struct PressListResult {
    std::vector<Press> presses; // in the order they happen; the file's order at one time
    // Empty when every line read; else "LINE: what is wrong".
    std::string error;
};

PressListResult ReadPressList(std::string_view text);

} // namespace zeltra::cli
