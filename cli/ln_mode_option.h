#pragma once
// "--ln-mode ln|cn|hcn": how long notes are judged when the chart writes no #LNMODE, as the
// player's setting would say.

#include <cstdint>
#include <optional>
#include <string>

namespace zeltra::cli {

// kLongNoteModeLn, Cn or Hcn; nothing for anything else, after printing why.
std::optional<int32_t> ParseLongNoteModeOption(const std::string& value);

} // namespace zeltra::cli
