/*
 * The file is loaded whole, its header words are decoded by Card32, and each pixel is rebuilt as
 * one integer from which the header's colour masks, aligned by Shift, cut out red, green and blue.
 */
#pragma once
// Reads a screen dump of `xwd` (true colour, 24 or 32 bits per pixel) into a QImage; a null
// image for anything else.

#include <QImage>

#include <cstdint>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace zeltra::xwd {

// Puts the most significant byte first whatever the host's own order. Indexing is unchecked, so
// the caller must ensure that at + 3 lies inside the vector.
inline uint32_t Card32(const std::vector<unsigned char>& bytes, size_t at) {
    return uint32_t(bytes[at]) << 24 | uint32_t(bytes[at + 1]) << 16 |
           uint32_t(bytes[at + 2]) << 8 | uint32_t(bytes[at + 3]);
}

// Counts the zero bits below the lowest set bit, so 0xFF00 gives 8. Testing the mask itself ends
// the loop for a zero mask, which gives 0.
inline int Shift(uint32_t mask) {
    int shift = 0;
    while (mask && !(mask & 1)) {
        mask >>= 1;
        ++shift;
    }
    return shift;
}

inline QImage ReadXwd(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    const std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(in)),
                                           std::istreambuf_iterator<char>());
    // A file that could not be opened yields no bytes and ends here too.
    if (bytes.size() < 100)
        return {};
    const uint32_t headerSize = Card32(bytes, 0);
    const uint32_t width = Card32(bytes, 16);
    const uint32_t height = Card32(bytes, 20);
    const uint32_t byteOrder = Card32(bytes, 28);
    const uint32_t bitsPerPixel = Card32(bytes, 44);
    const uint32_t bytesPerLine = Card32(bytes, 48);
    const uint32_t red = Card32(bytes, 56), green = Card32(bytes, 60), blue = Card32(bytes, 64);
    const uint32_t colours = Card32(bytes, 76);
    // Pixels start after the header and a colour map of 12 bytes per entry: 107 and 256 entries
    // give 3179.
    const size_t data = size_t(headerSize) + size_t(colours) * 12;
    const int step = static_cast<int>(bitsPerPixel / 8);
    if ((step != 3 && step != 4) || width > 16384 || height > 16384 ||
        data + size_t(bytesPerLine) * height > bytes.size())
        return {};
    QImage image(static_cast<int>(width), static_cast<int>(height), QImage::Format_RGB32);
    for (uint32_t y = 0; y < height; ++y) {
        // Rows advance by bytesPerLine, not width * step, because a line may carry padding.
        const unsigned char* row = &bytes[data + size_t(y) * bytesPerLine];
        for (uint32_t x = 0; x < width; ++x) {
            const unsigned char* p = row + size_t(x) * step;
            uint32_t pixel = 0;
            // With step 3, bytes 11 22 33 (hex) become 0x332211 for order 0, otherwise 0x112233.
            for (int b = 0; b < step; ++b)
                pixel |= uint32_t(p[byteOrder == 0 ? b : step - 1 - b]) << (8 * b);
            image.setPixel(static_cast<int>(x), static_cast<int>(y),
                           qRgb(int((pixel & red) >> Shift(red)), int((pixel & green) >> Shift(green)),
                                int((pixel & blue) >> Shift(blue))));
        }
    }
    return image;
}

} // namespace zeltra::xwd
