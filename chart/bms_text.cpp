#include "chart/bms_text.h"

#include "chart/text_decode.h"

#include <algorithm>
#include <cstring>

namespace zeltra {

std::string_view DecodedChartText(std::string_view bytes, std::string& storage) {
    // Plain ASCII and valid UTF-8 are taken as they are: no decoded copy.
    const TextEncoding encoding = DetectEncoding(bytes);
    std::string_view text = bytes;
    if (encoding != TextEncoding::Ascii && encoding != TextEncoding::Utf8) {
        storage = DecodeToUtf8(bytes, encoding);
        text = storage;
    }
    if (const size_t nul = text.find('\0'); nul != std::string_view::npos)
        text = text.substr(0, nul);
    return text;
}

std::string PrepareChartText(std::string_view bytes) {
    std::string decoded;
    const std::string_view text = DecodedChartText(bytes, decoded);

    if (text.empty())
        return "\r\n";
    // Whole lines at a time into a buffer sized for the worst case (every line end alone
    // becoming CR LF), found with memchr: a CR alone, an LF alone and CR LF each end a line.
    std::string out(text.size() * 2 + 2, '\0');
    char* to = out.data();
    const char* at = text.data();
    const char* const end = at + text.size();
    const auto next = [end](const char* from, char c) {
        const void* found = std::memchr(from, c, static_cast<size_t>(end - from));
        return found ? static_cast<const char*>(found) : end;
    };
    const char* nextCr = next(at, '\r');
    const char* nextLf = next(at, '\n');
    while (true) {
        const char* const lineEnd = std::min(nextCr, nextLf);
        std::memcpy(to, at, static_cast<size_t>(lineEnd - at));
        to += lineEnd - at;
        *to++ = '\r';
        *to++ = '\n';
        if (lineEnd == end)
            break;
        at = lineEnd + (*lineEnd == '\r' && lineEnd + 1 < end && lineEnd[1] == '\n' ? 2 : 1);
        if (at == end) { // the text ends with a line end: an empty last line
            *to++ = '\r';
            *to++ = '\n';
            break;
        }
        if (nextCr < at)
            nextCr = next(at, '\r');
        if (nextLf < at)
            nextLf = next(at, '\n');
    }
    out.resize(static_cast<size_t>(to - out.data()));
    return out;
}

} // namespace zeltra
