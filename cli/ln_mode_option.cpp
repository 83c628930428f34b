/*
 * Maps an exact, lower-case mode name to its long-note constant; any other value, even an empty
 * one, is reported on stderr.
 */
#include "cli/ln_mode_option.h"

#include "chart/chart.h"

#include <cstdio>

namespace zeltra::cli {

std::optional<int32_t> ParseLongNoteModeOption(const std::string& value) {
    if (value == "ln")
        return kLongNoteModeLn;
    if (value == "cn")
        return kLongNoteModeCn;
    if (value == "hcn")
        return kLongNoteModeHcn;
    std::fprintf(stderr, "zeltra-cli: --ln-mode needs ln, cn or hcn\n");
    return std::nullopt;
}

} // namespace zeltra::cli
