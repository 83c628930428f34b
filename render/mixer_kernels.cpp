/*
 * Adds interleaved stereo audio into a buffer owned by the caller, either frame for frame or
 * resampled with linear interpolation, and limits the sum to [-1, 1]. Resampling passes through
 * ever narrower loops: eight frames at a time with AVX2 where the processor has it, four with
 * SSE2, then single frames, each picking up the output pointer and cursor where the one before
 * stopped. The adding functions accumulate, so the buffer must hold valid samples beforehand, and
 * limiting belongs after the last addition. No playback position is kept between calls.
 */
#include "render/mixer_kernels.h"

#include <algorithm>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#if defined(__x86_64__) && defined(__GNUC__)
#include <immintrin.h>
#define ZELTRA_MIXER_AVX2 1
#endif

namespace zeltra {
namespace {

// The fraction's top 24 bits convert to float exactly.
constexpr float kFractionScale = 1.0f / 16777216.0f;

// The 32-bit cast drops the frame index and leaves the fraction. After the shift the value fits a
// signed int, the form the vector loops convert too. Half a frame, 0x80000000, becomes 8388608 and
// then 0.5.
inline float Fraction(uint64_t cursor) {
    return static_cast<float>(static_cast<int32_t>(static_cast<uint32_t>(cursor) >> 8)) *
           kFractionScale;
}

#if defined(ZELTRA_MIXER_AVX2)
// The frames at two cursors with their successors, one per 128-bit lane.
[[gnu::target("avx2")]] inline __m256 FramePair(const float* src, uint64_t low, uint64_t high) {
    // A frame is two floats, so this load of four takes left and right of the frame and of the one
    // after it.
    const __m128 lowFrames = _mm_loadu_ps(src + 2 * (low >> 32));
    const __m128 highFrames = _mm_loadu_ps(src + 2 * (high >> 32));
    return _mm256_insertf128_ps(_mm256_castps128_ps256(lowFrames), highFrames, 1);
}

// Eight output frames per pass, for a multiple of eight. The same operations per lane as the
// SSE2 and scalar loops (no fused multiply-add), so every machine mixes the same samples.
[[gnu::target("avx2")]] void AddResampledAvx2(float* out, const float* src, uint64_t cursor,
                                              uint64_t step, int count) {
    const __m256 scale = _mm256_set1_ps(kFractionScale);
    // The sum is formed in 64 bits and then cut to its low half, which is the fraction the cursor
    // will have k frames on.
    const auto lane = [&](uint64_t k) {
        return static_cast<int32_t>(static_cast<uint32_t>(cursor + k * step));
    };
    __m256i fractionA =
        _mm256_setr_epi32(lane(0), lane(0), lane(1), lane(1), lane(2), lane(2), lane(3), lane(3));
    __m256i fractionB =
        _mm256_setr_epi32(lane(4), lane(4), lane(5), lane(5), lane(6), lane(6), lane(7), lane(7));
    // Only the fraction of 8 * step survives the cast. With a step of 1.25 frames, eight steps
    // make 10.0, so this is 0 and the fractions repeat on each pass.
    const __m256i fractionStep =
        _mm256_set1_epi32(static_cast<int32_t>(static_cast<uint32_t>(8 * step)));
    for (int i = 0; i < count; i += 8) {
        // Each load holds a frame and its successor; lanes hold frames (0, 1 | 2, 3).
        const __m256 evenA = FramePair(src, cursor, cursor + 2 * step);
        const __m256 oddA = FramePair(src, cursor + step, cursor + 3 * step);
        const __m256 evenB = FramePair(src, cursor + 4 * step, cursor + 6 * step);
        const __m256 oddB = FramePair(src, cursor + 5 * step, cursor + 7 * step);
        cursor += 8 * step;
        // The shuffle stays within each 128-bit lane. The even load holds frames 0 and 2, the odd
        // one 1 and 3, so taking their low halves gives 0, 1 | 2, 3, already in output order.
        const __m256 fromA = _mm256_shuffle_ps(evenA, oddA, _MM_SHUFFLE(1, 0, 1, 0));
        const __m256 toA = _mm256_shuffle_ps(evenA, oddA, _MM_SHUFFLE(3, 2, 3, 2));
        const __m256 fromB = _mm256_shuffle_ps(evenB, oddB, _MM_SHUFFLE(1, 0, 1, 0));
        const __m256 toB = _mm256_shuffle_ps(evenB, oddB, _MM_SHUFFLE(3, 2, 3, 2));
        const __m256 tA = _mm256_mul_ps(_mm256_cvtepi32_ps(_mm256_srli_epi32(fractionA, 8)), scale);
        const __m256 tB = _mm256_mul_ps(_mm256_cvtepi32_ps(_mm256_srli_epi32(fractionB, 8)), scale);
        fractionA = _mm256_add_epi32(fractionA, fractionStep);
        fractionB = _mm256_add_epi32(fractionB, fractionStep);
        const __m256 valueA = _mm256_add_ps(fromA, _mm256_mul_ps(_mm256_sub_ps(toA, fromA), tA));
        const __m256 valueB = _mm256_add_ps(fromB, _mm256_mul_ps(_mm256_sub_ps(toB, fromB), tB));
        _mm256_storeu_ps(out + 2 * i, _mm256_add_ps(_mm256_loadu_ps(out + 2 * i), valueA));
        _mm256_storeu_ps(out + 2 * i + 8, _mm256_add_ps(_mm256_loadu_ps(out + 2 * i + 8), valueB));
    }
}

bool HasAvx2() {
    // Asked at the first call and kept. The target attribute builds the AVX2 code even for
    // machines that lack it, so it must run only behind this test.
    static const bool kHas = __builtin_cpu_supports("avx2");
    return kHas;
}
#endif

} // namespace

void AddResampled(float* out, const float* src, uint64_t cursor, uint64_t step, int count) {
#if defined(ZELTRA_MIXER_AVX2)
    if (HasAvx2() && count >= 8) {
        // Rounds down to a multiple of eight: of 29 frames, 24 go here, 4 to the SSE2 loop and 1
        // to the scalar loop.
        const int wide = count & ~7;
        AddResampledAvx2(out, src, cursor, step, wide);
        out += 2 * wide;
        cursor += static_cast<uint64_t>(wide) * step;
        count -= wide;
    }
#endif
    int i = 0;
#if defined(__SSE2__)
    // Four output frames per pass, two per register. The fractions run in 32-bit lanes: their
    // wrap-around is exactly the carry into the frame index, which the scalar cursor keeps.
    const __m128 scale = _mm_set1_ps(kFractionScale);
    const auto lane = [&](uint64_t k) {
        return static_cast<int32_t>(static_cast<uint32_t>(cursor + k * step));
    };
    // The arguments run from the highest lane down, so the lanes hold frame 0 twice, then frame 1
    // twice: one fraction each for left and right.
    __m128i fractionA = _mm_set_epi32(lane(1), lane(1), lane(0), lane(0));
    __m128i fractionB = _mm_set_epi32(lane(3), lane(3), lane(2), lane(2));
    const __m128i fractionStep =
        _mm_set1_epi32(static_cast<int32_t>(static_cast<uint32_t>(4 * step)));
    const uint64_t step2 = 2 * step;
    const uint64_t step3 = 3 * step;
    const uint64_t step4 = 4 * step;
    for (; i + 4 <= count; i += 4) {
        const __m128 v0 = _mm_loadu_ps(src + 2 * (cursor >> 32));
        const __m128 v1 = _mm_loadu_ps(src + 2 * ((cursor + step) >> 32));
        const __m128 v2 = _mm_loadu_ps(src + 2 * ((cursor + step2) >> 32));
        const __m128 v3 = _mm_loadu_ps(src + 2 * ((cursor + step3) >> 32));
        cursor += step4;
        // Each load holds a frame and its successor: split into "from" and "to" pairs.
        const __m128 fromA = _mm_movelh_ps(v0, v1);
        // The second operand supplies the low half of the result, hence the swapped order: v0's
        // successor must come first to line up with fromA.
        const __m128 toA = _mm_movehl_ps(v1, v0);
        const __m128 fromB = _mm_movelh_ps(v2, v3);
        const __m128 toB = _mm_movehl_ps(v3, v2);
        const __m128 tA = _mm_mul_ps(_mm_cvtepi32_ps(_mm_srli_epi32(fractionA, 8)), scale);
        const __m128 tB = _mm_mul_ps(_mm_cvtepi32_ps(_mm_srli_epi32(fractionB, 8)), scale);
        fractionA = _mm_add_epi32(fractionA, fractionStep);
        fractionB = _mm_add_epi32(fractionB, fractionStep);
        // Same operations in the same order as the scalar loop: identical results.
        const __m128 valueA = _mm_add_ps(fromA, _mm_mul_ps(_mm_sub_ps(toA, fromA), tA));
        const __m128 valueB = _mm_add_ps(fromB, _mm_mul_ps(_mm_sub_ps(toB, fromB), tB));
        _mm_storeu_ps(out + 2 * i, _mm_add_ps(_mm_loadu_ps(out + 2 * i), valueA));
        _mm_storeu_ps(out + 2 * i + 4, _mm_add_ps(_mm_loadu_ps(out + 2 * i + 4), valueB));
    }
#endif
    for (; i < count; ++i) {
        const float* p = src + 2 * (cursor >> 32);
        // At cursor 2.25, p is frame 2 and t is 0.25, so samples 0.0 and 1.0 add 0.25.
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

void PrefetchFrames(const float* src, int64_t count) {
    // One request per 64 bytes, or 16 floats: 100 frames are 200 floats and take 13 requests. A
    // count of zero or less asks for nothing.
    constexpr int64_t kLineFloats = 64 / sizeof(float);
    for (int64_t i = 0; i < 2 * count; i += kLineFloats)
        __builtin_prefetch(src + i, 0, 3);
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
