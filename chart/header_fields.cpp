#include "chart/header_fields.h"

#include "chart/numbers.h"

#include <cctype>

namespace zeltra {

std::string UpperAscii(std::string_view text) {
    // ASCII letters only, whatever the locale: command words are ASCII, and this runs for
    // nearly every line of every chart a scan reads.
    std::string out(text);
    for (char& c : out)
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
    return out;
}

bool StartsWithUpper(std::string_view text, std::string_view upperWord) {
    if (text.size() < upperWord.size())
        return false;
    for (size_t i = 0; i < upperWord.size(); ++i) {
        char c = text[i];
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
        if (c != upperWord[i])
            return false;
    }
    return true;
}

bool ApplyHeaderField(std::string_view line, ChartSummary& header) {
    const ShortKey key(line);
    auto value = [&](size_t column) { return TrimSpaces(FromColumn(line, column)); };
    auto setWhole = [&](int32_t& field, size_t column) {
        if (const auto number = ParseWhole(value(column)))
            field = *number;
    };

    if (key == "TIT") {
        header.Title = value(7);
    } else if (key == "ART") {
        header.Artist = value(8);
    } else if (key == "GEN") {
        header.Genre = value(7);
    } else if (key == "BPM") {
        if (const auto bpm = ParseFloat(value(5)))
            header.Bpm = *bpm;
    } else if (key == "RAN") {
        setWhole(header.Rank, 6);
    } else if (key == "TOT") {
        setWhole(header.Total, 7);
    } else if (key == "VOL") {
        setWhole(header.VolWav, 8);
    } else if (key == "MID") {
        header.MidiFile = value(10);
    } else if (key == "WAV" || key == "BMP" || key == "STA") {
        return false;
    } else {
        // The six-letter forms only when no three-letter key matched.
        if (StartsWithUpper(line, "PLAYER"))
            setWhole(header.Player, 8);
        else if (StartsWithUpper(line, "PLAYLE"))
            setWhole(header.PlayLevel, 11);
        else
            return false;
    }
    return true;
}

} // namespace zeltra
