#include "chart/bms_text.h"

#include "chart/text_decode.h"

namespace zeltra {

std::string PrepareChartText(std::string_view bytes) {
    // Plain ASCII and valid UTF-8 are taken as they are: no decoded copy.
    const TextEncoding encoding = DetectEncoding(bytes);
    std::string decoded;
    std::string_view text = bytes;
    if (encoding != TextEncoding::Ascii && encoding != TextEncoding::Utf8) {
        decoded = DecodeToUtf8(bytes, encoding);
        text = decoded;
    }
    if (const size_t nul = text.find('\0'); nul != std::string_view::npos)
        text = text.substr(0, nul);

    // Whole lines at a time: a chart is long runs of text between line ends.
    std::string out;
    out.reserve(text.size() + text.size() / 16 + 2);
    const char* at = text.data();
    const char* const end = at + text.size();
    while (at < end) {
        const char* lineEnd = at;
        while (lineEnd < end && *lineEnd != '\r' && *lineEnd != '\n')
            ++lineEnd;
        out.append(at, static_cast<size_t>(lineEnd - at));
        if (lineEnd == end)
            break;
        out += "\r\n";
        at = lineEnd + (*lineEnd == '\r' && lineEnd + 1 < end && lineEnd[1] == '\n' ? 2 : 1);
    }
    out += "\r\n";
    return out;
}

} // namespace zeltra
