#pragma once
// A chart file as the readers see it: decoded text with CR LF line ends, and its command lines.

#include <string>
#include <string_view>

namespace zeltra {

// Decodes to UTF-8, cuts at the first NUL, turns every line end (CR LF, lone CR, lone LF)
// into CR LF and appends one more CR LF.
std::string PrepareChartText(std::string_view bytes);

// Calls visit(line) for every line that starts with "#", passing the text after the "#".
// `text` must come from PrepareChartText.
template <typename Visit> void ForEachCommandLine(std::string_view text, Visit&& visit) {
    size_t pos = 0;
    while (pos < text.size()) {
        size_t end = text.find("\r\n", pos);
        if (end == std::string_view::npos)
            end = text.size();
        if (text[pos] == '#')
            visit(text.substr(pos + 1, end - pos - 1));
        pos = end + 2;
    }
}

} // namespace zeltra
