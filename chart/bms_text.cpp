#include "chart/bms_text.h"

#include "chart/text_decode.h"

namespace zeltra {

std::string PrepareChartText(std::string_view bytes) {
    const std::string decoded = DecodeToUtf8(bytes);
    std::string_view text = decoded;
    if (const size_t nul = text.find('\0'); nul != std::string_view::npos)
        text = text.substr(0, nul);

    std::string out;
    out.reserve(text.size() + text.size() / 16 + 2);
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '\r') {
            if (i + 1 < text.size() && text[i + 1] == '\n')
                ++i;
            out += "\r\n";
        } else if (c == '\n') {
            out += "\r\n";
        } else {
            out += c;
        }
    }
    out += "\r\n";
    return out;
}

} // namespace zeltra
