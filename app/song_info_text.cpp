/*
 * Turns a chart header's numbers into display text and spreads two packed colours over a run of
 * characters; the functions share no state, and an out-of-range number gets a fallback text or an
 * adjusted star count.
 */
#include "app/song_info_text.h"

#include <array>
#include <cmath>

namespace zeltra {

std::string PlayerName(int16_t player) {
    switch (player) {
    case 0:
    case 1:
        return "1 Player";
    case 2:
        return "2 Players";
    case 3:
        return "Double";
    case 4:
        return "Battle";
    default:
        return "Unknown";
    }
}

std::string RankName(int16_t rank) {
    switch (rank) {
    case 0:
        return "VeryHard";
    case 1:
        return "Hard";
    case 2:
        return "Normal";
    case 3:
        return "Easy";
    default:
        return "?????";
    }
}

// Level 3 gives three black and three white stars, level 8 eight black ones. A negative level
// lengthens the white row: -2 gives 6 + 2 = 8.
std::string LevelStars(int16_t level) {
    static constexpr char kBlack[] = "\u2605";
    static constexpr char kWhite[] = "\u2606";
    const int black = level > 0 ? level : 0;
    const int white = level < 6 ? 6 - level : 0;
    std::string stars;
    stars.reserve(static_cast<size_t>(black + white) * (sizeof kBlack - 1));
    for (int i = 0; i < black; ++i)
        stars += kBlack;
    for (int i = 0; i < white; ++i)
        stars += kWhite;
    return stars;
}

std::vector<int32_t> GradientColors(int32_t count, int32_t from, int32_t to) {
    std::vector<int32_t> colours;
    if (count <= 0)
        return colours;
    // Unpacks red, green and blue from the low byte upwards: 65535 (yellow) gives 255, 255, 0.
    const std::array<int32_t, 3> start{from % 256, (from % 65536) / 256, from / 65536};
    const std::array<int32_t, 3> end{to % 256, (to % 65536) / 256, to / 65536};
    // The step is a 32-bit float on purpose: its rounding decides which colour a half lands on.
    std::array<float, 3> step{};
    for (size_t c = 0; c < 3; ++c)
        step[c] = static_cast<float>(end[c] - start[c]) / static_cast<float>(count);
    colours.reserve(static_cast<size_t>(count));
    for (int32_t i = 1; i <= count; ++i) {
        std::array<int32_t, 3> channel{};
        for (size_t c = 0; c < 3; ++c) {
            const float value = static_cast<float>(start[c]) + step[c] * static_cast<float>(i);
            // Halves go to even (the default rounding mode), so 212.5 gives 212 and 127.5 128.
            const auto rounded = static_cast<int32_t>(std::nearbyint(value));
            // A negative channel would borrow from the next one in the packed sum below, so it
            // stops at 0.
            channel[c] = rounded < 0 ? 0 : rounded;
        }
        colours.push_back(channel[0] + 256 * channel[1] + 65536 * channel[2]);
    }
    return colours;
}

} // namespace zeltra
