#pragma once
// MD5 (RFC 1321) of a byte string, as 32 lower-case hex digits. Only to match the chart hashes
// other players keep; never for anything that needs to resist tampering.

#include <string>
#include <string_view>

namespace zeltra {

std::string Md5Hex(std::string_view bytes);

} // namespace zeltra
