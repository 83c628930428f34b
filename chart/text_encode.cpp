/*
 * Converts a text as a whole or not at all: the CP932 bytes are returned only when iconv accepts
 * the entire input. Pure ASCII is the same in both encodings and needs no converter.
 */
#include "chart/text_encode.h"

#include <algorithm>
#include <cerrno>
#include <iconv.h>

namespace zeltra {

std::string EncodeForFile(std::string_view utf8) {
    if (std::all_of(utf8.begin(), utf8.end(),
                    [](char c) { return static_cast<unsigned char>(c) < 0x80; }))
        return std::string(utf8);
    iconv_t cd = iconv_open("CP932", "UTF-8");
    if (cd == reinterpret_cast<iconv_t>(-1))
        return std::string(utf8);
    std::string out(utf8.size() * 2 + 4, '\0');
    char* in = const_cast<char*>(utf8.data());
    size_t inLeft = utf8.size();
    char* dst = out.data();
    size_t outLeft = out.size();
    const size_t result = iconv(cd, &in, &inLeft, &dst, &outLeft);
    iconv_close(cd);
    if (result == static_cast<size_t>(-1) || inLeft != 0)
        return std::string(utf8); // a character CP932 lacks: keep UTF-8
    // The buffer starts larger than needed; what iconv left unfilled is cut off.
    out.resize(out.size() - outLeft);
    return out;
}

} // namespace zeltra
