#include "render/mixer_kernels.h"

#include <algorithm>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace zeltra {
namespace {

// The fraction's top 24 bits convert to float exactly.
constexpr float kFractionScale = 1.0f / 16777216.0f;

inline float Fraction(uint64_t cursor) {
    return static_cast<float>(static_cast<int32_t>(static_cast<uint32_t>(cursor) >> 8)) *
           kFractionScale;
}

} // namespace

void AddResampled(float* out, const float* src, uint64_t cursor, uint64_t step, int count) {
    int i = 0;
#if defined(__SSE2__)
    // Two output frames per pass. The fractions run in 32-bit lanes: their wrap-around is
    // exactly the carry into the frame index, which is kept in the scalar cursor.
    const __m128 scale = _mm_set1_ps(kFractionScale);
    const auto f0 = static_cast<int32_t>(static_cast<uint32_t>(cursor));
    const auto f1 = static_cast<int32_t>(static_cast<uint32_t>(cursor + step));
    __m128i fraction = _mm_set_epi32(f1, f1, f0, f0);
    const __m128i fractionStep = _mm_set1_epi32(static_cast<int32_t>(static_cast<uint32_t>(2 * step)));
    for (; i + 2 <= count; i += 2) {
        const __m128 v0 = _mm_loadu_ps(src + 2 * (cursor >> 32));
        const __m128 v1 = _mm_loadu_ps(src + 2 * ((cursor + step) >> 32));
        cursor += 2 * step;
        const __m128 from = _mm_movelh_ps(v0, v1);
        const __m128 to = _mm_movehl_ps(v1, v0);
        const __m128 t = _mm_mul_ps(_mm_cvtepi32_ps(_mm_srli_epi32(fraction, 8)), scale);
        fraction = _mm_add_epi32(fraction, fractionStep);
        const __m128 value = _mm_add_ps(from, _mm_mul_ps(_mm_sub_ps(to, from), t));
        _mm_storeu_ps(out + 2 * i, _mm_add_ps(_mm_loadu_ps(out + 2 * i), value));
    }
#endif
    for (; i < count; ++i) {
        const float* p = src + 2 * (cursor >> 32);
        const float t = Fraction(cursor);
        out[2 * i] += p[0] + (p[2] - p[0]) * t;
        out[2 * i + 1] += p[1] + (p[3] - p[1]) * t;
        cursor += step;
    }
}

void AddFrames(float* out, const float* src, int count) {
    const int samples = 2 * count;
    int i = 0;
#if defined(__SSE2__)
    for (; i + 4 <= samples; i += 4)
        _mm_storeu_ps(out + i, _mm_add_ps(_mm_loadu_ps(out + i), _mm_loadu_ps(src + i)));
#endif
    for (; i < samples; ++i)
        out[i] += src[i];
}

void Saturate(float* samples, int count) {
    int i = 0;
#if defined(__SSE2__)
    const __m128 low = _mm_set1_ps(-1.0f);
    const __m128 high = _mm_set1_ps(1.0f);
    for (; i + 4 <= count; i += 4)
        _mm_storeu_ps(samples + i, _mm_min_ps(_mm_max_ps(_mm_loadu_ps(samples + i), low), high));
#endif
    for (; i < count; ++i)
        samples[i] = std::clamp(samples[i], -1.0f, 1.0f);
}

} // namespace zeltra
