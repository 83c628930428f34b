/*
 * Reads a chart file whole and turns its raw bytes into the uniform text that ForEachCommandLine
 * needs, which splits on CR LF alone.
 */
#include "chart/bms_text.h"

#include "chart/text_decode.h"

#include <filesystem>
#include <fstream>

namespace zeltra {

std::string PrepareChartText(std::string_view bytes) {
    const std::string decoded = DecodeToUtf8(bytes);
    std::string_view text = decoded;
    if (const size_t nul = text.find('\0'); nul != std::string_view::npos)
        text = text.substr(0, nul);

    std::string out;
    // A lone CR or LF grows by one byte; the sixteenth is headroom for those, the 2 for the
    // closing CR LF.
    out.reserve(text.size() + text.size() / 16 + 2);
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '\r') {
            // Skips the LF of a pair, which would otherwise add a second line end.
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

std::optional<std::string> ReadFileBytes(const std::string& path) {
    std::error_code ec;
    if (std::filesystem::is_directory(path, ec))
        return std::nullopt;
    std::ifstream in(path, std::ios::binary | std::ios::ate);
    if (!in)
        return std::nullopt;
    const std::streamoff size = in.tellg();
    if (size < 0)
        return std::nullopt;
    std::string bytes(static_cast<size_t>(size), '\0');
    in.seekg(0);
    // A short read fails, but an empty file succeeds and gives an empty string.
    if (!in.read(bytes.data(), size))
        return std::nullopt;
    return bytes;
}

} // namespace zeltra
