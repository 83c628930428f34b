/*
 * Swaps the red and blue bytes between colour values and 0xAARRGGBB pixels; alpha becomes 0xFF on
 * the way out and is dropped coming back.
 */
#include "render/rgb_colour.h"

namespace zeltra {

uint32_t ColourToPixel(int32_t colour) {
    const uint32_t c = static_cast<uint32_t>(colour);
    const uint32_t r = c & 0xFF, g = (c >> 8) & 0xFF, b = (c >> 16) & 0xFF;
    return 0xFF000000u | (r << 16) | (g << 8) | b;
}

int32_t PixelToColour(uint32_t pixel) {
    const uint32_t r = (pixel >> 16) & 0xFF, g = (pixel >> 8) & 0xFF, b = pixel & 0xFF;
    return static_cast<int32_t>(r | (g << 8) | (b << 16));
}

} // namespace zeltra
