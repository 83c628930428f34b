/*
 * Adds voices to an interleaved stereo float buffer, either resampled by linear interpolation or
 * frame for frame, and clamps the finished sum. The public overloads resolve sample type and
 * channel count, swap a null prefetch range for an empty local one and enter a shared template.
 * That template starts with the widest loop the active kernel permits, passes the leftover frames
 * to narrower loops and ends in plain C++. The active kernel is one process-wide atomic, read
 * again on every call. Since the loops add to `out`, the buffer needs valid contents before the
 * first voice, and clamping belongs after the last one.
 */
#include "audio/mixer_kernels.h"

#include "audio/mixer_kernels_avx512.h"
#include "audio/mixer_scales.h"

#include <algorithm>
#include <atomic>
#include <cstring>
#include <type_traits>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#if defined(__x86_64__) && defined(__GNUC__)
#include <immintrin.h>
// Marks builds where single functions can be compiled for AVX2 through target attributes while the
// rest keeps the baseline instruction set; DetectKernel decides at run time whether they are
// reached.
#define ZELTRA_MIXER_X86 1
#endif

namespace zeltra {
namespace {

MixerKernel DetectKernel() {
#if defined(ZELTRA_MIXER_X86)
    __builtin_cpu_init(); // may run from a static initializer
    // The widest set is tested first because the first match returns. Both features are required,
    // as the AVX-512 functions are compiled for F and BW together; a machine with F alone goes on
    // to the AVX2 test.
    if (__builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx512bw"))
        return MixerKernel::Avx512;
    if (__builtin_cpu_supports("avx2"))
        return MixerKernel::Avx2;
#endif
#if defined(__SSE2__)
    // No run-time test is needed: with __SSE2__ defined the compiler may already use SSE2 anywhere
    // in the build.
    return MixerKernel::Sse2;
#else
    return MixerKernel::Scalar;
#endif
}

// Asked once; the processor does not change.
MixerKernel BestKernel() {
    static const MixerKernel kBest = DetectKernel();
    return kBest;
}

// The function-local static is built on first use, so a call from another static initializer still
// finds a detected kernel. The reference lets readers and LimitMixerKernel share one object.
std::atomic<MixerKernel>& ActiveKernel() {
    static std::atomic<MixerKernel> active{BestKernel()};
    return active;
}

// Depends on the enumerators being declared from narrowest to widest: an active Avx2 also answers
// true for Sse2, which lets one call run several loops in turn. Relaxed order is enough because
// the value publishes no other data.
bool Uses(MixerKernel kernel) {
    return ActiveKernel().load(std::memory_order_relaxed) >= kernel;
}

// The cast drops the whole-frame half of the cursor. Of the 32 fraction bits the top 24 are kept,
// which a float holds exactly and which stay positive as int32_t: a low half of 0x80000000 becomes
// 0x00800000, or 8388608, half of 2^24.
inline float Fraction(uint64_t cursor) {
    return static_cast<float>(static_cast<int32_t>(static_cast<uint32_t>(cursor) >> 8)) *
           kFractionScale;
}

inline float ToFloat(float sample) {
    return sample;
}

inline float ToFloat(int16_t sample) {
    return static_cast<float>(sample) * kInt16Scale;
}

// 16-bit samples are interpolated at their own scale and brought to full scale 1 afterwards:
// a power of two, so the result is exactly that of interpolating the converted samples.
inline float Unscaled(float sample) {
    return sample;
}

inline float Unscaled(int16_t sample) {
    return static_cast<float>(sample);
}

// T is the source type and must be named by the caller, as it cannot be deduced from the float
// argument.
template <typename T> inline float ToFullScale(float value) {
    if constexpr (std::is_same_v<T, int16_t>)
        return value * kInt16Scale;
    else
        return value;
}

// The frame `n` and its successor as left, right, next left, next right, unscaled.
template <typename T, int Channels> inline void FramePair(const T* src, uint64_t n, float v[4]) {
    // Frame n + 1 is read even when the fraction is zero, so the last frame reached needs a
    // readable successor.
    const T* p = src + Channels * n;
    if constexpr (Channels == 2) {
        v[0] = Unscaled(p[0]);
        v[1] = Unscaled(p[1]);
        v[2] = Unscaled(p[2]);
        v[3] = Unscaled(p[3]);
    } else {
        // Doubling a mono sample here gives both layouts the same four values, so the
        // interpolation needs no mono case.
        v[0] = v[1] = Unscaled(p[0]);
        v[2] = v[3] = Unscaled(p[1]);
    }
}

#if defined(__SSE2__)
inline __m128i LoadLow64(const void* p) {
    return _mm_loadl_epi64(static_cast<const __m128i*>(p));
}

// Reads exactly four bytes, two mono 16-bit samples, so nothing past the successor frame is
// touched; memcpy lifts any alignment demand.
inline __m128i LoadLow32(const void* p) {
    int32_t bits;
    std::memcpy(&bits, p, sizeof(bits));
    return _mm_cvtsi32_si128(bits);
}

// FramePair in one register.
template <typename T, int Channels> inline __m128 FramePair4(const T* src, uint64_t n) {
    const T* p = src + Channels * n;
    if constexpr (std::is_same_v<T, float>) {
        if constexpr (Channels == 2) {
            return _mm_loadu_ps(p);
        } else {
            // Only the two samples needed are loaded, since a 16-byte load would reach two frames
            // further. Samples a, b then become a, a, b, b.
            const __m128 v = _mm_castsi128_ps(LoadLow64(p));
            return _mm_unpacklo_ps(v, v);
        }
    } else {
        __m128i v;
        if constexpr (Channels == 2) {
            v = LoadLow64(p);
        } else {
            v = LoadLow32(p);
            v = _mm_unpacklo_epi16(v, v);
        }
        // Each sample in the top half of a 32-bit lane, then shifted down with its sign.
        const __m128i wide = _mm_srai_epi32(_mm_unpacklo_epi16(v, v), 16);
        return _mm_cvtepi32_ps(wide);
    }
}

template <typename T> inline __m128 ToFullScale(__m128 value) {
    if constexpr (std::is_same_v<T, int16_t>)
        return _mm_mul_ps(value, _mm_set1_ps(kInt16Scale));
    else
        return value;
}
#endif

#if defined(ZELTRA_MIXER_X86)
// The frame pairs at two cursors, one per 128-bit lane.
template <typename T, int Channels>
[[gnu::target("avx2")]] inline __m256 FramePair8(const T* src, uint64_t low, uint64_t high) {
    // Takes whole 32.32 cursors, unlike FramePair4, which expects the frame index already shifted
    // down.
    const T* lowFrames = src + Channels * (low >> 32);
    const T* highFrames = src + Channels * (high >> 32);
    if constexpr (std::is_same_v<T, float>) {
        __m128 lowPair;
        __m128 highPair;
        if constexpr (Channels == 2) {
            lowPair = _mm_loadu_ps(lowFrames);
            highPair = _mm_loadu_ps(highFrames);
        } else {
            const __m128 both =
                _mm_castsi128_ps(_mm_unpacklo_epi64(LoadLow64(lowFrames), LoadLow64(highFrames)));
            lowPair = _mm_unpacklo_ps(both, both);
            highPair = _mm_unpackhi_ps(both, both);
        }
        // The cast leaves the upper lane undefined; the insert fills it before anything reads it.
        return _mm256_insertf128_ps(_mm256_castps128_ps256(lowPair), highPair, 1);
    } else {
        __m128i both;
        if constexpr (Channels == 2) {
            both = _mm_unpacklo_epi64(LoadLow64(lowFrames), LoadLow64(highFrames));
        } else {
            both = _mm_unpacklo_epi32(LoadLow32(lowFrames), LoadLow32(highFrames));
            // Mono pairs a0, a1 and b0, b1 sit side by side after the first unpack and become a0,
            // a0, a1, a1, b0, b0, b1, b1, the stereo layout the widening expects.
            both = _mm_unpacklo_epi16(both, both);
        }
        return _mm256_cvtepi32_ps(_mm256_cvtepi16_epi32(both));
    }
}

template <typename T> [[gnu::target("avx2")]] inline __m256 ToFullScale(__m256 value) {
    if constexpr (std::is_same_v<T, int16_t>)
        return _mm256_mul_ps(value, _mm256_set1_ps(kInt16Scale));
    else
        return value;
}

// Eight output frames per pass, for a multiple of eight. The same operations per lane as the
// SSE2 and scalar loops (no fused multiply-add), so every machine mixes the same samples.
template <typename T, int Channels>
[[gnu::target("avx2")]] void AddResampledAvx2(float* out, const T* src, uint64_t cursor,
                                              uint64_t step, int count) {
    const __m256 scale = _mm256_set1_ps(kFractionScale);
    const auto lane = [&](uint64_t k) {
        return static_cast<int32_t>(static_cast<uint32_t>(cursor + k * step));
    };
    // Each fraction appears twice, for left and right, in the frame order 0, 1 | 2, 3 that the
    // shuffles below produce.
    __m256i fractionA =
        _mm256_setr_epi32(lane(0), lane(0), lane(1), lane(1), lane(2), lane(2), lane(3), lane(3));
    __m256i fractionB =
        _mm256_setr_epi32(lane(4), lane(4), lane(5), lane(5), lane(6), lane(6), lane(7), lane(7));
    const __m256i fractionStep =
        _mm256_set1_epi32(static_cast<int32_t>(static_cast<uint32_t>(8 * step)));
    // A count that is not a multiple of eight would make the last pass write beyond it; the caller
    // rounds down first.
    for (int i = 0; i < count; i += 8) {
        // Each pair holds a frame and its successor; lanes hold frames (0, 1 | 2, 3).
        const __m256 evenA = FramePair8<T, Channels>(src, cursor, cursor + 2 * step);
        const __m256 oddA = FramePair8<T, Channels>(src, cursor + step, cursor + 3 * step);
        const __m256 evenB = FramePair8<T, Channels>(src, cursor + 4 * step, cursor + 6 * step);
        const __m256 oddB = FramePair8<T, Channels>(src, cursor + 5 * step, cursor + 7 * step);
        cursor += 8 * step;
        // This shuffle works within each 128-bit lane, which is why frames 0 and 2 share one
        // register and 1 and 3 the other. Loading 0 with 1 and 2 with 3 would give 0, 2 | 1, 3,
        // out of step with the weights and the output.
        const __m256 fromA = _mm256_shuffle_ps(evenA, oddA, _MM_SHUFFLE(1, 0, 1, 0));
        const __m256 toA = _mm256_shuffle_ps(evenA, oddA, _MM_SHUFFLE(3, 2, 3, 2));
        const __m256 fromB = _mm256_shuffle_ps(evenB, oddB, _MM_SHUFFLE(1, 0, 1, 0));
        const __m256 toB = _mm256_shuffle_ps(evenB, oddB, _MM_SHUFFLE(3, 2, 3, 2));
        // The shift must be logical: an arithmetic one would turn fractions of one half and above
        // into negative weights.
        const __m256 tA = _mm256_mul_ps(_mm256_cvtepi32_ps(_mm256_srli_epi32(fractionA, 8)), scale);
        const __m256 tB = _mm256_mul_ps(_mm256_cvtepi32_ps(_mm256_srli_epi32(fractionB, 8)), scale);
        // Advanced only after this pass's weights are taken, and by the same eight steps as
        // `cursor`, which supplies the carry into the frame index.
        fractionA = _mm256_add_epi32(fractionA, fractionStep);
        fractionB = _mm256_add_epi32(fractionB, fractionStep);
        const __m256 valueA =
            ToFullScale<T>(_mm256_add_ps(fromA, _mm256_mul_ps(_mm256_sub_ps(toA, fromA), tA)));
        const __m256 valueB =
            ToFullScale<T>(_mm256_add_ps(fromB, _mm256_mul_ps(_mm256_sub_ps(toB, fromB), tB)));
        _mm256_storeu_ps(out + 2 * i, _mm256_add_ps(_mm256_loadu_ps(out + 2 * i), valueA));
        _mm256_storeu_ps(out + 2 * i + 8, _mm256_add_ps(_mm256_loadu_ps(out + 2 * i + 8), valueB));
    }
}

#endif

// Each loop takes whole blocks and leaves the rest to the next, so `out`, `cursor` and `count`
// must stay in step between them. With 45 16-bit frames on AVX-512 and enough readable source, the
// split is 32, 8, 4 and 1.
template <typename T, int Channels>
void AddResampledAs(float* out, const T* src, int64_t srcFrames, uint64_t cursor, uint64_t step,
                    int count, PrefetchAhead& ahead) {
#if defined(ZELTRA_MIXER_X86)
    if constexpr (std::is_same_v<T, int16_t>) {
        if (Uses(MixerKernel::Avx512) && count >= 16) {
            const int done = avx512::AddResampledInt16(out, src, srcFrames, Channels, cursor, step,
                                                       count, ahead);
            // `cursor` is not moved here because the call has already advanced it through its
            // reference. `done` can be 0, when the step exceeds two frames or the 32-frame window
            // would pass `srcFrames`; the loops below then do the work.
            out += 2 * done;
            count -= done;
        }
    } else {
        (void)srcFrames;
        (void)ahead;
    }
    if (Uses(MixerKernel::Avx2) && count >= 8) {
        // Rounds down to a multiple of eight: 13 gives 8 and leaves 5.
        const int wide = count & ~7;
        AddResampledAvx2<T, Channels>(out, src, cursor, step, wide);
        out += 2 * wide;
        // The AVX2 loop received its cursor by value, so it has to be moved past the finished
        // frames here.
        cursor += static_cast<uint64_t>(wide) * step;
        count -= wide;
    }
#endif
    // Shared by the SSE2 and scalar loops, so the second resumes where the first stopped; it
    // counts from the already advanced `out`.
    int i = 0;
#if defined(__SSE2__)
    if (count >= 4 && Uses(MixerKernel::Sse2)) {
        // Four output frames per pass, two per register. The fractions run in 32-bit lanes: their
        // wrap-around is exactly the carry into the frame index, which the scalar cursor keeps.
        const __m128 scale = _mm_set1_ps(kFractionScale);
        const auto lane = [&](uint64_t k) {
            return static_cast<int32_t>(static_cast<uint32_t>(cursor + k * step));
        };
        // _mm_set_epi32 takes the highest lane first, so the arguments read backwards: frame 0
        // ends up in the low two lanes.
        __m128i fractionA = _mm_set_epi32(lane(1), lane(1), lane(0), lane(0));
        __m128i fractionB = _mm_set_epi32(lane(3), lane(3), lane(2), lane(2));
        const __m128i fractionStep =
            _mm_set1_epi32(static_cast<int32_t>(static_cast<uint32_t>(4 * step)));
        const uint64_t step2 = 2 * step;
        const uint64_t step3 = 3 * step;
        const uint64_t step4 = 4 * step;
        for (; i + 4 <= count; i += 4) {
            const __m128 v0 = FramePair4<T, Channels>(src, cursor >> 32);
            const __m128 v1 = FramePair4<T, Channels>(src, (cursor + step) >> 32);
            const __m128 v2 = FramePair4<T, Channels>(src, (cursor + step2) >> 32);
            const __m128 v3 = FramePair4<T, Channels>(src, (cursor + step3) >> 32);
            cursor += step4;
            // Each pair holds a frame and its successor: split into "from" and "to" pairs.
            const __m128 fromA = _mm_movelh_ps(v0, v1);
            // _mm_movehl_ps puts the upper half of its second argument in the low half of the
            // result, hence the swapped order compared with _mm_movelh_ps above.
            const __m128 toA = _mm_movehl_ps(v1, v0);
            const __m128 fromB = _mm_movelh_ps(v2, v3);
            const __m128 toB = _mm_movehl_ps(v3, v2);
            const __m128 tA = _mm_mul_ps(_mm_cvtepi32_ps(_mm_srli_epi32(fractionA, 8)), scale);
            const __m128 tB = _mm_mul_ps(_mm_cvtepi32_ps(_mm_srli_epi32(fractionB, 8)), scale);
            fractionA = _mm_add_epi32(fractionA, fractionStep);
            fractionB = _mm_add_epi32(fractionB, fractionStep);
            // Same operations in the same order as the scalar loop: identical results.
            const __m128 valueA =
                ToFullScale<T>(_mm_add_ps(fromA, _mm_mul_ps(_mm_sub_ps(toA, fromA), tA)));
            const __m128 valueB =
                ToFullScale<T>(_mm_add_ps(fromB, _mm_mul_ps(_mm_sub_ps(toB, fromB), tB)));
            _mm_storeu_ps(out + 2 * i, _mm_add_ps(_mm_loadu_ps(out + 2 * i), valueA));
            _mm_storeu_ps(out + 2 * i + 4, _mm_add_ps(_mm_loadu_ps(out + 2 * i + 4), valueB));
        }
    }
#endif
    for (; i < count; ++i) {
        float p[4];
        // A cursor of 2.5 frames (0x0000000280000000) reads frames 2 and 3; samples 100 and 200
        // there meet at 150 before scaling.
        FramePair<T, Channels>(src, cursor >> 32, p);
        const float t = Fraction(cursor);
        out[2 * i] += ToFullScale<T>(p[0] + (p[2] - p[0]) * t);
        out[2 * i + 1] += ToFullScale<T>(p[1] + (p[3] - p[1]) * t);
        cursor += step;
    }
}

template <typename T>
void AddFramesAs(float* out, const T* src, int channels, int count, PrefetchAhead& ahead) {
    // Indexes source and output from their start through all the loops, so no pointer has to be
    // moved between them. There is no AVX2 loop here; that kernel uses the SSE2 one.
    int i = 0;
    if constexpr (std::is_same_v<T, int16_t>) {
        if (Uses(MixerKernel::Avx512))
            i = avx512::AddFramesInt16(out, src, channels, count, ahead);
    } else {
        (void)ahead;
    }
#if defined(__SSE2__)
    // Four frames per pass; each sample is converted and added just as in the loop below.
    const int vectorCount = Uses(MixerKernel::Sse2) ? count : 0;
    // A `vectorCount` of 0 skips this loop for any `i`, leaving every remaining frame to the
    // scalar loop.
    for (; i + 4 <= vectorCount; i += 4) {
        __m128 low;
        __m128 high;
        if constexpr (std::is_same_v<T, float>) {
            if (channels == 2) {
                low = _mm_loadu_ps(src + 2 * i);
                high = _mm_loadu_ps(src + 2 * i + 4);
            } else {
                const __m128 mono = _mm_loadu_ps(src + i);
                low = _mm_unpacklo_ps(mono, mono);
                high = _mm_unpackhi_ps(mono, mono);
            }
        } else {
            __m128i samples;
            if (channels == 2) {
                samples = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src + 2 * i));
            } else {
                // Four mono samples are just eight bytes; a full register would read past the
                // source on the last pass.
                samples = LoadLow64(src + i);
                samples = _mm_unpacklo_epi16(samples, samples);
            }
            const __m128 scale = _mm_set1_ps(kInt16Scale);
            low = _mm_mul_ps(
                _mm_cvtepi32_ps(_mm_srai_epi32(_mm_unpacklo_epi16(samples, samples), 16)), scale);
            high = _mm_mul_ps(
                _mm_cvtepi32_ps(_mm_srai_epi32(_mm_unpackhi_epi16(samples, samples), 16)), scale);
        }
        _mm_storeu_ps(out + 2 * i, _mm_add_ps(_mm_loadu_ps(out + 2 * i), low));
        _mm_storeu_ps(out + 2 * i + 4, _mm_add_ps(_mm_loadu_ps(out + 2 * i + 4), high));
    }
#endif
    for (; i < count; ++i) {
        const float left = ToFloat(src[channels * i]);
        const float right = channels == 2 ? ToFloat(src[2 * i + 1]) : left;
        out[2 * i] += left;
        out[2 * i + 1] += right;
    }
}

} // namespace

MixerKernel ActiveMixerKernel() {
    return ActiveKernel().load(std::memory_order_relaxed);
}

void LimitMixerKernel(MixerKernel widest) {
    // Comparing with the detected kernel, not the current one, keeps unsupported instructions out
    // and lets a limit be lifted again: on an AVX2 machine, Sse2 and then Avx512 ends at Avx2.
    ActiveKernel().store(std::min(widest, BestKernel()), std::memory_order_relaxed);
}

// Float sources have no AVX-512 loop, so the caller's `ahead` comes back unchanged and still has
// to be requested in full. A channel count other than 2 is treated as mono.
void AddResampled(float* out, const float* src, int64_t srcFrames, int channels, uint64_t cursor,
                  uint64_t step, int count, PrefetchAhead* ahead) {
    PrefetchAhead none;
    PrefetchAhead& lines = ahead ? *ahead : none;
    if (channels == 2)
        AddResampledAs<float, 2>(out, src, srcFrames, cursor, step, count, lines);
    else
        AddResampledAs<float, 1>(out, src, srcFrames, cursor, step, count, lines);
}

void AddResampled(float* out, const int16_t* src, int64_t srcFrames, int channels, uint64_t cursor,
                  uint64_t step, int count, PrefetchAhead* ahead) {
    // An empty range, with `next` equal to `end`, makes the AVX-512 loop request nothing, so the
    // loops need no null test.
    PrefetchAhead none;
    PrefetchAhead& lines = ahead ? *ahead : none;
    if (channels == 2)
        AddResampledAs<int16_t, 2>(out, src, srcFrames, cursor, step, count, lines);
    else
        AddResampledAs<int16_t, 1>(out, src, srcFrames, cursor, step, count, lines);
}

void AddFrames(float* out, const float* src, int channels, int count, PrefetchAhead* ahead) {
    PrefetchAhead none;
    AddFramesAs(out, src, channels, count, ahead ? *ahead : none);
}

void AddFrames(float* out, const int16_t* src, int channels, int count, PrefetchAhead* ahead) {
    PrefetchAhead none;
    // Both operands are lvalues, so the conditional yields a reference and progress made in the
    // AVX-512 loop reaches the caller's range. That loop moves `next` by 128 bytes at a time, so
    // it can finish beyond `end`.
    AddFramesAs(out, src, channels, count, ahead ? *ahead : none);
}

void Prefetch(const void* src, int64_t bytes) {
    constexpr int64_t kLine = 64;
    const char* p = static_cast<const char*>(src);
    // One request per 64 bytes, so 130 bytes ask at offsets 0, 64 and 128. A zero or negative
    // size, as left by a range that ran past its end, asks for nothing.
    for (int64_t i = 0; i < bytes; i += kLine)
        __builtin_prefetch(p + i, 0, 3);
}

// Works in place and counts single samples, so a stereo buffer needs twice its frame count.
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
