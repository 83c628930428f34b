#pragma once

#include <string>
#include <string_view>

namespace zeltra {

// Text for an 8-bit file: Shift-JIS (CP932) when every character fits, else UTF-8 unchanged.
std::string EncodeForFile(std::string_view utf8);

} // namespace zeltra
