#include "audio/mixer_kernels_avx512.h"

#include "audio/mixer_scales.h"

#if defined(__x86_64__) && defined(__GNUC__)
#if !defined(__clang__)
// GCC 12 sees the deliberately undefined registers inside its own AVX-512 intrinsics as
// possibly uninitialised.
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#endif
#include <immintrin.h>

#define ZELTRA_AVX512 [[gnu::target("avx512f,avx512bw")]]

namespace zeltra::avx512 {
namespace {

// 16 stereo 16-bit frames (one per 32-bit lane) as 32 floats, unscaled, in two registers.
struct Frames16 {
    __m512 low;  // frames 0..7, left and right
    __m512 high; // frames 8..15
};

ZELTRA_AVX512 inline Frames16 Widen(__m512i frames) {
    return {_mm512_cvtepi32_ps(_mm512_cvtepi16_epi32(_mm512_castsi512_si256(frames))),
            _mm512_cvtepi32_ps(_mm512_cvtepi16_epi32(_mm512_extracti64x4_epi64(frames, 1)))};
}

// The interpolation weights of eight output frames whose 32.32 positions are `positions`,
// each given to both sides: the low 32-bit halves, duplicated, top 24 bits.
ZELTRA_AVX512 inline __m512 Weights(__m512i positions) {
    const __m512i fractions = _mm512_shuffle_epi32(positions, _MM_PERM_CCAA);
    return _mm512_mul_ps(_mm512_cvtepi32_ps(_mm512_srli_epi32(fractions, 8)),
                         _mm512_set1_ps(kFractionScale));
}

// from + (to - from) x t, then to full scale: the scalar loop's operations in its order.
ZELTRA_AVX512 inline __m512 Interpolate(__m512 from, __m512 to, __m512 t) {
    return _mm512_mul_ps(_mm512_add_ps(from, _mm512_mul_ps(_mm512_sub_ps(to, from), t)),
                         _mm512_set1_ps(kInt16Scale));
}

// Up to two lines of the next voice per pass: more than a pass reads at any step the
// permuting loop takes.
inline void PrefetchSome(PrefetchAhead& ahead) {
    if (ahead.next < ahead.end) {
        __builtin_prefetch(ahead.next, 0, 3);
        __builtin_prefetch(ahead.next + 64, 0, 3);
        ahead.next += 128;
    }
}

ZELTRA_AVX512 inline void Accumulate(float* out, __m512 low, __m512 high) {
    _mm512_storeu_ps(out, _mm512_add_ps(_mm512_loadu_ps(out), low));
    _mm512_storeu_ps(out + 16, _mm512_add_ps(_mm512_loadu_ps(out + 16), high));
}

template <int Channels>
ZELTRA_AVX512 int AddResampledAs(float* out, const int16_t* src, int64_t srcFrames,
                                 uint64_t& cursorInOut, uint64_t step, int count,
                                 PrefetchAhead& ahead) {
    uint64_t cursor = cursorInOut; // in a register, not reloaded after every store to `out`
    // k x step for the output frames k = 0..7 and 8..15 of a pass.
    alignas(64) uint64_t steps[16];
    for (int k = 0; k < 16; ++k)
        steps[k] = static_cast<uint64_t>(k) * step;
    const __m512i stepsLow = _mm512_load_si512(steps);
    const __m512i stepsHigh = _mm512_load_si512(steps + 8);
    // The whole-frame halves of sixteen 64-bit positions held in two registers.
    const __m512i wholeHalves =
        _mm512_setr_epi32(1, 3, 5, 7, 9, 11, 13, 15, 17, 19, 21, 23, 25, 27, 29, 31);
    const __m512i nextFrame = _mm512_set1_epi32(Channels == 2 ? 1 : 0x00010001);
    const uint64_t passStep = 16 * step;

    int i = 0;
    for (; i + 16 <= count; i += 16) {
        const int64_t base = static_cast<int64_t>(cursor >> 32);
        if (base + 32 > srcFrames)
            break;
        // Positions relative to the window's first frame: their whole part picks the frame.
        const __m512i within = _mm512_set1_epi64(static_cast<int64_t>(cursor & 0xffffffffu));
        const __m512i positionsLow = _mm512_add_epi64(within, stepsLow);
        const __m512i positionsHigh = _mm512_add_epi64(within, stepsHigh);
        cursor += passStep;
        PrefetchSome(ahead);
        const __m512i picks = _mm512_permutex2var_epi32(positionsLow, wholeHalves, positionsHigh);

        __m512i from;
        __m512i to;
        if constexpr (Channels == 2) {
            // A frame is one 32-bit lane: 32 frames in two registers.
            const int16_t* window = src + 2 * base;
            const __m512i first = _mm512_loadu_si512(window);
            const __m512i second = _mm512_loadu_si512(window + 32);
            from = _mm512_permutex2var_epi32(first, picks, second);
            to = _mm512_permutex2var_epi32(first, _mm512_add_epi32(picks, nextFrame), second);
        } else {
            // 32 mono frames in one register; each pick fills both halves of a lane, so the
            // result is laid out as stereo frames.
            const __m512i window = _mm512_loadu_si512(src + base);
            const __m512i bothSides = _mm512_or_si512(picks, _mm512_slli_epi32(picks, 16));
            from = _mm512_permutexvar_epi16(bothSides, window);
            to = _mm512_permutexvar_epi16(_mm512_add_epi16(bothSides, nextFrame), window);
        }
        const Frames16 fromFrames = Widen(from);
        const Frames16 toFrames = Widen(to);
        Accumulate(out + 2 * i, Interpolate(fromFrames.low, toFrames.low, Weights(positionsLow)),
                   Interpolate(fromFrames.high, toFrames.high, Weights(positionsHigh)));
    }
    cursorInOut = cursor;
    return i;
}

template <int Channels>
ZELTRA_AVX512 int AddFramesAs(float* out, const int16_t* src, int count, PrefetchAhead& ahead) {
    const __m512 scale = _mm512_set1_ps(kInt16Scale);
    // Mono: each sample to both halves of a lane.
    const __m512i bothSides =
        _mm512_set_epi16(15, 15, 14, 14, 13, 13, 12, 12, 11, 11, 10, 10, 9, 9, 8, 8, 7, 7, 6, 6, 5,
                         5, 4, 4, 3, 3, 2, 2, 1, 1, 0, 0);
    int i = 0;
    for (; i + 16 <= count; i += 16) {
        PrefetchSome(ahead);
        __m512i frames;
        if constexpr (Channels == 2) {
            frames = _mm512_loadu_si512(src + 2 * i);
        } else {
            const __m256i mono = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(src + i));
            frames = _mm512_permutexvar_epi16(bothSides, _mm512_castsi256_si512(mono));
        }
        const Frames16 wide = Widen(frames);
        Accumulate(out + 2 * i, _mm512_mul_ps(wide.low, scale), _mm512_mul_ps(wide.high, scale));
    }
    return i;
}

} // namespace

int AddResampledInt16(float* out, const int16_t* src, int64_t srcFrames, int channels,
                      uint64_t& cursor, uint64_t step, int count, PrefetchAhead& ahead) {
    if (!StepFitsWindow(step))
        return 0;
    if (channels == 2)
        return AddResampledAs<2>(out, src, srcFrames, cursor, step, count, ahead);
    return AddResampledAs<1>(out, src, srcFrames, cursor, step, count, ahead);
}

int AddFramesInt16(float* out, const int16_t* src, int channels, int count, PrefetchAhead& ahead) {
    if (channels == 2)
        return AddFramesAs<2>(out, src, count, ahead);
    return AddFramesAs<1>(out, src, count, ahead);
}

} // namespace zeltra::avx512

#else

namespace zeltra::avx512 {

int AddResampledInt16(float*, const int16_t*, int64_t, int, uint64_t&, uint64_t, int,
                      PrefetchAhead&) {
    return 0;
}

int AddFramesInt16(float*, const int16_t*, int, int, PrefetchAhead&) {
    return 0;
}

} // namespace zeltra::avx512

#endif
