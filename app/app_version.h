#pragma once
// The program's name and version as its windows show them.

namespace zeltra {

inline constexpr const char* kMainCaption = "Zeltrix v0.26 release";

} // namespace zeltra
