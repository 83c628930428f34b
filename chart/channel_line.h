#pragma once

#include "chart/chart.h"
#include "chart/numbers.h"
#include "chart/units.h"

#include <string_view>

namespace zeltra {

// "mmmcc:data" (the text after "#"): measure digits 1-3, channel digits 4-5, data from 7 on.
struct ChannelLine {
    int32_t measure = 0;
    int32_t channel = 0;
    std::string_view data;
};

// A field of plain digits as its number, without the general number reader (nearly every
// measure and channel field is one); other fields go through LeadingNumber.
inline int32_t FieldNumber(std::string_view field) {
    int32_t value = 0;
    for (const char c : field) {
        if (c < '0' || c > '9')
            return ToWhole32Clamped(LeadingNumber(field));
        value = value * 10 + (c - '0');
    }
    return field.empty() ? ToWhole32Clamped(LeadingNumber(field)) : value;
}

inline ChannelLine ParseChannelLine(std::string_view line) {
    return {FieldNumber(Slice(line, 0, 3)), FieldNumber(Slice(line, 3, 2)), FromColumn(line, 7)};
}

// Calls visit(offset, fraction, pair) for every pair of the data that is not "00"; a trailing
// odd character is dropped. `offset` is the pair's place in 1/192 of the measure, rounded to
// even; `fraction` is its exact share of the measure (pair i of n: i / n).
template <typename Visit> void ForEachDataPair(std::string_view data, Visit&& visit) {
    const size_t n = data.size() / 2;
    if (n == 0)
        return;
    const float step = float(kUnitsPerMeasure) / static_cast<float>(n);
    for (size_t i = 0; i < n; ++i) {
        const std::string_view pair = data.substr(2 * i, 2);
        if (pair == "00")
            continue;
        visit(ToWhole32Clamped(step * static_cast<float>(i)), double(i) / double(n), pair);
    }
}

// The value of a pair on `channel`: a #BPMxx or #STOPxx index in base 36 on channels 08 and 09
// (-1 when the pair is no such index), a hexadecimal tempo on channel 03, and on every other
// channel a slot: the number the pair begins with, in base 36 when the chart names its slots
// so, else in hexadecimal.
inline int32_t PairValue(int32_t channel, std::string_view pair, bool base36Slots) {
    if (channel == kChannelExtendedTempo || channel == kChannelStop)
        return Base36PairValue(pair).value_or(-1);
    if (base36Slots && channel != kChannelTempo)
        return Base36LeadingValue(pair);
    return HexPairValue(pair);
}

} // namespace zeltra
