#pragma once
// Colours as the rest of the program writes them: red + 256 green + 65536 blue.

#include <cstdint>

namespace zeltra {

inline constexpr int32_t Rgb(int r, int g, int b) {
    return r + 256 * g + 65536 * b;
}

// The same colour as a 0xAARRGGBB pixel of a Format_RGB32 image (alpha 0xFF).
uint32_t ColourToPixel(int32_t colour);
int32_t PixelToColour(uint32_t pixel);

} // namespace zeltra
