/*
 * Stores the numbers of #BPMxx and #STOPxx lines in two tables indexed by the base-36 pair, and
 * later tells what tempo or stop length a chart object takes from them. The line side keeps any
 * finite number, whatever its sign. The object side applies the limits, above 0 for a tempo and 0
 * or more for a stop. Definitions therefore have to be applied before objects are looked up.
 */
#include "chart/timing_definitions.h"

#include "chart/header_fields.h"
#include "chart/numbers.h"

#include <cmath>

namespace zeltra {

namespace {

bool IsBlank(char c) {
    return c == ' ' || c == '\t';
}

std::string_view TrimBlanks(std::string_view text) {
    while (!text.empty() && IsBlank(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && IsBlank(text.back()))
        text.remove_suffix(1);
    return text;
}

// "<word>xx value": the index and the value's text, when the line has that shape.
bool SplitDefinition(std::string_view line, std::string_view word, int& index,
                     std::string_view& value) {
    const size_t n = word.size();
    // The length test comes first because it keeps line[n + 2] inside the text. "BPM 120" fails on
    // the last test: index 5 holds '2' where a blank must stand.
    if (line.size() < n + 3 || !StartsWithUpper(line, word) || !IsBlank(line[n + 2]))
        return false;
    const auto slot = Base36PairValue(line.substr(n, 2));
    if (!slot)
        return false;
    index = *slot;
    value = TrimBlanks(line.substr(n + 3));
    return true;
}

std::optional<double> FiniteNumber(std::string_view text) {
    const auto number = ParseNumber(text);
    if (!number || !std::isfinite(*number))
        return std::nullopt;
    return number;
}

} // namespace

bool ApplyTimingDefinition(std::string_view line, TimingDefinitions& definitions) {
    int index = 0;
    std::string_view value;
    if (SplitDefinition(line, "BPM", index, value)) {
        // A later line for the same index replaces the earlier one, and a later line whose number
        // does not read clears it.
        definitions.Bpm[static_cast<size_t>(index)] = FiniteNumber(value);
        return true;
    }
    if (SplitDefinition(line, "STOP", index, value)) {
        definitions.Stop[static_cast<size_t>(index)] = FiniteNumber(value);
        return true;
    }
    return false;
}

std::optional<double> TempoOf(const ChartObject& object, const TimingDefinitions& definitions) {
    std::optional<double> tempo;
    // A kChannelTempo object carries the tempo itself, while an extended one carries a table
    // index, which is range-checked before use.
    if (object.Channel == kChannelTempo)
        tempo = object.Value;
    else if (object.Channel == kChannelExtendedTempo && object.Value >= 0 &&
             object.Value < kTimingSlotCount)
        tempo = definitions.Bpm[static_cast<size_t>(object.Value)];
    if (tempo && *tempo > 0)
        return tempo;
    return std::nullopt;
}

std::optional<double> StopUnitsOf(const ChartObject& object, const TimingDefinitions& definitions) {
    if (object.Channel != kChannelStop || object.Value < 0 || object.Value >= kTimingSlotCount)
        return std::nullopt;
    const auto units = definitions.Stop[static_cast<size_t>(object.Value)];
    if (units && *units >= 0)
        return units;
    return std::nullopt;
}

} // namespace zeltra
