/*
 * Creates, fills, reads and copies 32-bit pixel surfaces by direct access to the image rows. Both
 * copies check their rectangles first, then fetch the writable destination row, and only then the
 * source pointer. A copy within one surface whose rectangles overlap goes through a packed scratch
 * buffer. The plain copy then works row by row, while the scaled one maps destination columns and
 * rows to source indices. Pixels are stored with alpha 0xFF, so black is tested on the low 24 bits
 * alone.
 */
#include "render/surface.h"

#include "render/rgb_colour.h"

#include <algorithm>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace zeltra {

namespace {

constexpr uint32_t kBlack = 0xFF000000u;
constexpr uint32_t kRgbMask = 0x00FFFFFFu;

// Rows of pixels to copy from: a surface's image or the overlap scratch buffer.
struct PixelSource {
    const uint32_t* origin; // pixel (0, 0) of the rectangle to copy
    ptrdiff_t stride;       // in pixels
};

// Rectangles that stick out are refused, not clipped. An empty rectangle is refused too, so the
// copy loops can rely on at least one row and column.
bool InsideSource(const Surface& source, const SurfaceRect& rect) {
    return !rect.IsEmpty() && rect.Left >= 0 && rect.Top >= 0 && rect.Right <= source.width() &&
           rect.Bottom <= source.height();
}

// Takes 64-bit edges so that a caller can add a width to a position near the int32 limit without
// overflow; such a sum then fails the size test.
bool InsideDestination(const Surface& dest, int64_t left, int64_t top, int64_t right,
                       int64_t bottom) {
    return left < right && top < bottom && left >= 0 && top >= 0 && right <= dest.width() &&
           bottom <= dest.height();
}

// Edges are exclusive: columns 0 to 10 and 10 to 20 only touch and need no scratch copy.
bool Overlaps(const SurfaceRect& a, const SurfaceRect& b) {
    return a.Left < b.Right && b.Left < a.Right && a.Top < b.Bottom && b.Top < a.Bottom;
}

uint32_t* Row(QImage& image, int y) {
    return reinterpret_cast<uint32_t*>(image.scanLine(y));
}

// Walks the source index under the centre of each destination pixel, floor((d + 1/2) * src /
// dst), without a division per pixel.
class NearestSteps {
public:
    // Starts at source / (2 * dest), the value for d = 0, and adds 2 * source / (2 * dest) per
    // step, held as quotient and remainder. From 3 to 2 pixels the denominator is 4, the start 0
    // rest 3 and the step 1 rest 2, giving indices 0 and 2. From 2 to 5 it gives 0, 0, 1, 1, 1.
    // `dest` must not be 0.
    NearestSteps(int source, int dest)
        : denominator_(2 * int64_t{dest}), stepQuotient_(2 * int64_t{source} / denominator_),
          stepRemainder_(2 * int64_t{source} % denominator_), quotient_(source / denominator_),
          remainder_(source % denominator_) {}

    int32_t Next() {
        const auto index = static_cast<int32_t>(quotient_);
        quotient_ += stepQuotient_;
        remainder_ += stepRemainder_;
        // Both remainders are below the denominator, so their sum is below twice that and one
        // carry is enough.
        if (remainder_ >= denominator_) {
            remainder_ -= denominator_;
            ++quotient_;
        }
        return index;
    }

private:
    int64_t denominator_, stepQuotient_, stepRemainder_, quotient_, remainder_;
};

// One row of a keyed copy: black source pixels leave the destination as it is.
void KeyedRow(uint32_t* dst, const uint32_t* src, int count) {
    int col = 0;
#if defined(__SSE2__)
    // g++ -O2 does not vectorise the select below, so spell it out four pixels at a time.
    const __m128i rgbMask = _mm_set1_epi32(static_cast<int>(kRgbMask));
    const __m128i zero = _mm_setzero_si128();
    for (; col + 4 <= count; col += 4) {
        // Unaligned loads, because a rectangle may start at any column.
        const __m128i s = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src + col));
        const __m128i d = _mm_loadu_si128(reinterpret_cast<const __m128i*>(dst + col));
        // Lanes with zero colour bits become all ones; the select below then keeps the destination
        // there and takes the source elsewhere.
        const __m128i black = _mm_cmpeq_epi32(_mm_and_si128(s, rgbMask), zero);
        const __m128i out = _mm_or_si128(_mm_and_si128(black, d), _mm_andnot_si128(black, s));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + col), out);
    }
#endif
    // Handles the last count % 4 pixels after the vector loop, or the whole row without SSE2: of
    // 10 pixels, 8 go above and 2 here.
    for (; col < count; ++col) {
        if ((src[col] & kRgbMask) != 0)
            dst[col] = src[col];
    }
}

} // namespace

Surface::Surface(int width, int height) {
    // A size of zero or less leaves the image null, so width and height read 0 and the bounds
    // checks refuse every copy.
    if (width <= 0 || height <= 0)
        return;
    image_ = QImage(width, height, QImage::Format_RGB32);
    image_.fill(kBlack);
}

Surface::Surface(const QImage& picture) {
    image_ = picture.convertToFormat(QImage::Format_RGB32);
    // Alpha stays 0xFF so that raw copies out of this surface stay valid RGB32.
    for (int y = 0; y < image_.height(); ++y) {
        uint32_t* row = Row(image_, y);
        for (int x = 0; x < image_.width(); ++x)
            row[x] |= kBlack;
    }
}

int32_t Surface::Pixel(int x, int y) const {
    // -1 cannot be mistaken for a colour, since PixelToColour returns 0 to 0xFFFFFF.
    if (x < 0 || y < 0 || x >= width() || y >= height())
        return -1;
    return PixelToColour(reinterpret_cast<const uint32_t*>(image_.constScanLine(y))[x]);
}

bool Surface::ColorFill(const SurfaceRect& rect, int32_t colour) {
    // Clips to the surface, unlike the copies. A null surface gives right = 0 and returns before
    // any row is touched.
    const int left = std::max(rect.Left, 0), top = std::max(rect.Top, 0);
    const int right = std::min(rect.Right, width()), bottom = std::min(rect.Bottom, height());
    if (left >= right || top >= bottom)
        return false;
    const uint32_t pixel = ColourToPixel(colour);
    uint32_t* first = Row(image_, top) + left;
    // Rows may be padded, so the step between them comes from the image and not from its width.
    const ptrdiff_t stride = image_.bytesPerLine() / 4;
    std::fill(first, first + (right - left), pixel);
    // The other rows are copies of the first.
    for (int y = top + 1; y < bottom; ++y)
        std::memcpy(first + (y - top) * stride, first, size_t(right - left) * 4);
    return true;
}

bool Surface::BltFast(int x, int y, const Surface* source, const SurfaceRect& srcRect, bool keyed) {
    if (source == nullptr || !InsideSource(*source, srcRect))
        return false;
    const int w = srcRect.Width(), h = srcRect.Height();
    if (!InsideDestination(*this, x, y, int64_t{x} + w, int64_t{y} + h))
        return false;

    // Detach the destination before reading the source: when both are this surface, the
    // source pointer must see the detached buffer.
    uint32_t* destOrigin = Row(image_, y) + x;
    const ptrdiff_t destStride = image_.bytesPerLine() / 4;
    PixelSource from{reinterpret_cast<const uint32_t*>(source->image_.constScanLine(srcRect.Top)) +
                         srcRect.Left,
                     source->image_.bytesPerLine() / 4};
    // Without the scratch copy, a move downwards would read rows it had already overwritten. The
    // int sums cannot overflow here, as the destination check has passed.
    if (source == this && Overlaps(srcRect, {x, y, x + w, y + h})) {
        overlapScratch_.resize(size_t(w) * h);
        for (int row = 0; row < h; ++row)
            std::memcpy(&overlapScratch_[size_t(row) * w], from.origin + row * from.stride,
                        size_t(w) * 4);
        // Scratch rows are packed, so the stride becomes the rectangle's width.
        from = {overlapScratch_.data(), w};
    }

    for (int row = 0; row < h; ++row) {
        const uint32_t* src = from.origin + row * from.stride;
        uint32_t* dst = destOrigin + row * destStride;
        if (keyed) {
            KeyedRow(dst, src, w);
        } else {
            std::memcpy(dst, src, size_t(w) * 4);
        }
    }
    return true;
}

bool Surface::Blt(const SurfaceRect& dstRect, const Surface* source, const SurfaceRect& srcRect,
                  bool keyed) {
    if (source == nullptr || !InsideSource(*source, srcRect))
        return false;
    if (!InsideDestination(*this, dstRect.Left, dstRect.Top, dstRect.Right, dstRect.Bottom))
        return false;
    const int srcW = srcRect.Width(), srcH = srcRect.Height();
    const int dstW = dstRect.Width(), dstH = dstRect.Height();

    // Taken before the source pointer for the same reason as in BltFast: a detach here would leave
    // an earlier source pointer on the old buffer.
    uint32_t* destOrigin = Row(image_, dstRect.Top) + dstRect.Left;
    const ptrdiff_t destStride = image_.bytesPerLine() / 4;
    PixelSource from{reinterpret_cast<const uint32_t*>(source->image_.constScanLine(srcRect.Top)) +
                         srcRect.Left,
                     source->image_.bytesPerLine() / 4};
    if (source == this && Overlaps(srcRect, dstRect)) {
        overlapScratch_.resize(size_t(srcW) * srcH);
        for (int row = 0; row < srcH; ++row)
            std::memcpy(&overlapScratch_[size_t(row) * srcW], from.origin + row * from.stride,
                        size_t(srcW) * 4);
        from = {overlapScratch_.data(), srcW};
    }

    // The column map is worked out once and reused for every row. It has its own buffer, so
    // resizing it cannot invalidate `from` when that points into the overlap scratch.
    columnScratch_.resize(size_t(dstW));
    NearestSteps columnSteps(srcW, dstW);
    for (int col = 0; col < dstW; ++col)
        columnScratch_[size_t(col)] = columnSteps.Next();
    const int32_t* columns = columnScratch_.data();

    NearestSteps rowSteps(srcH, dstH);
    // No source row is -1, so the first row is never taken as a repeat and nothing above the
    // destination rectangle is read.
    int previousSrcRow = -1;
    for (int row = 0; row < dstH; ++row) {
        const int srcRow = rowSteps.Next();
        uint32_t* dst = destOrigin + row * destStride;
        // Only for plain copies: after a keyed row, the row above also holds its own old
        // destination pixels where the source was black, and these must not spread downwards.
        if (!keyed && srcRow == previousSrcRow) {
            // Enlarging: the row above came from the same source row.
            std::memcpy(dst, dst - destStride, size_t(dstW) * 4);
            continue;
        }
        previousSrcRow = srcRow;
        const uint32_t* src = from.origin + srcRow * from.stride;
        if (keyed) {
            for (int col = 0; col < dstW; ++col) {
                const uint32_t p = src[columns[col]];
                if ((p & kRgbMask) != 0)
                    dst[col] = p;
            }
        } else if (srcW == dstW) {
            // With equal widths the column map is the identity, so the whole row can be copied at
            // once even when the heights differ.
            std::memcpy(dst, src, size_t(dstW) * 4);
        } else {
            for (int col = 0; col < dstW; ++col)
                dst[col] = src[columns[col]];
        }
    }
    return true;
}

} // namespace zeltra
