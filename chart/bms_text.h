#pragma once
// A chart file as the readers see it: decoded text with CR LF line ends, and its command lines.

#include "chart/text_decode.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <string_view>

namespace zeltra {

// Decodes to UTF-8, cuts at the first NUL, turns every line end (CR LF, lone CR, lone LF)
// into CR LF and appends one more CR LF.
std::string PrepareChartText(std::string_view bytes);

// The first two steps alone: the text decoded to UTF-8 (into `storage` when it had to be
// converted, else the bytes themselves) and cut at the first NUL.
std::string_view DecodedChartText(std::string_view bytes, std::string& storage);

// Calls visit(line) for every line of decoded text that starts with "#", passing the text
// after the "#": the lines ForEachCommandLine gives for PrepareChartText's text, without making
// that text (a reader that only looks at lines need not copy the chart).
template <typename Visit> void ForEachDecodedCommandLine(std::string_view text, Visit&& visit);

// The same lines of a chart file's bytes, each decoded to UTF-8. A chart in a code page is not
// decoded whole: its lines of plain ASCII (the channel lines, nearly all of it) are passed as
// they are and only the others are converted, which gives the same lines, since both code pages
// keep ASCII as it is and never hide a line end or a NUL in a character.
template <typename Visit> void ForEachChartCommandLine(std::string_view bytes, Visit&& visit);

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

template <typename Visit> void ForEachDecodedCommandLine(std::string_view text, Visit&& visit) {
    if (text.empty())
        return;
    const char* at = text.data();
    const char* const end = at + text.size();
    const auto next = [end](const char* from, char c) {
        const void* found = std::memchr(from, c, static_cast<size_t>(end - from));
        return found ? static_cast<const char*>(found) : end;
    };
    // A line ends at CR LF, a CR alone or an LF alone.
    const char* nextCr = next(at, '\r');
    const char* nextLf = next(at, '\n');
    while (at < end) {
        const char* const lineEnd = std::min(nextCr, nextLf);
        if (*at == '#')
            visit(std::string_view(at + 1, static_cast<size_t>(lineEnd - at - 1)));
        if (lineEnd == end)
            break;
        at = lineEnd + (*lineEnd == '\r' && lineEnd + 1 < end && lineEnd[1] == '\n' ? 2 : 1);
        if (at < end && nextCr < at)
            nextCr = next(at, '\r');
        if (at < end && nextLf < at)
            nextLf = next(at, '\n');
    }
}

template <typename Visit> void ForEachChartCommandLine(std::string_view bytes, Visit&& visit) {
    const TextEncoding encoding = DetectEncoding(bytes);
    if (encoding != TextEncoding::Cp932 && encoding != TextEncoding::Cp949) {
        std::string storage;
        ForEachDecodedCommandLine(DecodedChartText(bytes, storage), visit);
        return;
    }
    std::string converted;
    ForEachDecodedCommandLine(bytes.substr(0, bytes.find('\0')), [&](std::string_view line) {
        if (std::all_of(line.begin(), line.end(),
                        [](char c) { return static_cast<unsigned char>(c) < 0x80; })) {
            visit(line);
            return;
        }
        converted = DecodeToUtf8(line, encoding);
        visit(std::string_view(converted));
    });
}

} // namespace zeltra
