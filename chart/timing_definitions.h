#pragma once
// Extended tempos (#BPMxx) and stops (#STOPxx): their definition lines and what the channel-03,
// 08 and 09 objects that use them mean.

#include "chart/chart.h"

#include <optional>
#include <string_view>

namespace zeltra {

// Takes a "BPMxx v" or "STOPxx n" line (the text after "#"; xx two base-36 digits, then a blank
// and a decimal number). True when the line is such a definition, even if its number does not
// read: the index is then left undefined. "BPM 120" is the header tempo, not a definition.
bool ApplyTimingDefinition(std::string_view line, TimingDefinitions& definitions);

// The chart tempo (BPM) a channel-03 or 08 object changes to; nothing when the object names no
// tempo above 0 (an undefined #BPMxx, or a tempo of 0 or less), so that it changes nothing.
std::optional<double> TempoOf(const ChartObject& object, const TimingDefinitions& definitions);

// How long a channel-09 object holds the play, in units of 1/192 of a 4/4 measure at the tempo
// in force; nothing when it names no #STOPxx of 0 or more.
std::optional<double> StopUnitsOf(const ChartObject& object, const TimingDefinitions& definitions);

// Whether a tempo or stop object does anything; other objects always count.
inline bool TimingObjectIsValid(const ChartObject& object, const TimingDefinitions& definitions) {
    if (IsTempoChannel(object.Channel))
        return TempoOf(object, definitions).has_value();
    if (object.Channel == kChannelStop)
        return StopUnitsOf(object, definitions).has_value();
    return true;
}

} // namespace zeltra
