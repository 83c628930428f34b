#pragma once

#include "chart/chart.h"

#include <string>
#include <string_view>

namespace zeltra {

std::string UpperAscii(std::string_view text);
// Whether `text` begins with `upperWord` (upper case) in any letter case; nothing is copied.
bool StartsWithUpper(std::string_view text, std::string_view upperWord);

// The first three letters of a header line in upper case ("WAV", "TIT", ...).
inline std::string HeaderKey(std::string_view line) {
    return UpperAscii(line.substr(0, 3));
}

// Applies a TITLE, ARTIST, GENRE, BPM, RANK, TOTAL, VOLWAV, MIDIFILE, PLAYER or PLAYLEVEL line
// (the text after "#") to `header`. Values sit at fixed columns after the command word; a value
// that does not convert leaves its field as it was. Returns false for any other command.
bool ApplyHeaderField(std::string_view line, ChartSummary& header);

} // namespace zeltra
