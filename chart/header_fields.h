#pragma once

#include "chart/chart.h"

#include <string>
#include <string_view>

namespace zeltra {

std::string UpperAscii(std::string_view text);
// Whether `text` begins with `upperWord` (upper case) in any letter case; nothing is copied.
bool StartsWithUpper(std::string_view text, std::string_view upperWord);

// The first three letters of a header line in upper case, compared without a copy: the readers
// ask it of nearly every line.
class ShortKey {
public:
    explicit ShortKey(std::string_view line) {
        for (size_t i = 0; i < 3; ++i) {
            char c = i < line.size() ? line[i] : '\0';
            if (c >= 'a' && c <= 'z')
                c = static_cast<char>(c - 'a' + 'A');
            letters_[i] = c;
        }
    }
    // `word`: three upper-case letters ("WAV", "TIT", ...).
    bool operator==(std::string_view word) const {
        return word.size() == 3 && letters_[0] == word[0] && letters_[1] == word[1] &&
               letters_[2] == word[2];
    }

private:
    char letters_[3];
};

// The first three letters of a header line in upper case ("WAV", "TIT", ...).
inline std::string HeaderKey(std::string_view line) {
    return UpperAscii(line.substr(0, 3));
}

// Applies a TITLE, ARTIST, GENRE, BPM, RANK, TOTAL, VOLWAV, MIDIFILE, PLAYER or PLAYLEVEL line
// (the text after "#") to `header`. Values sit at fixed columns after the command word; a value
// that does not convert leaves its field as it was. Returns false for any other command.
bool ApplyHeaderField(std::string_view line, ChartSummary& header);

} // namespace zeltra
