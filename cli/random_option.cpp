/*
 * Tries the word max first and then leaves the number to ParseWhole; the message goes to stderr
 * when neither gives a choice.
 */
#include "cli/random_option.h"

#include "chart/numbers.h"

#include <cstdio>

namespace zeltra::cli {

std::optional<RandomChoice> ParseRandomOption(const std::string& value) {
    if (value == "max")
        return RandomChoice::Highest();
    if (const auto k = ParseWhole(value); k && *k >= 1)
        return RandomChoice::Fixed(*k);
    std::fprintf(stderr, "zeltra-cli: --random needs a whole number of at least 1, or max\n");
    return std::nullopt;
}

} // namespace zeltra::cli
