#pragma once
// The mixer's inner loops. audio thread: no allocation, no locks.
//
// Sources are interleaved mono or stereo frames of 16-bit integers (full scale 32768) or floats.
// A mono source is heard on both sides. Every path converts, interpolates and sums with the
// same operations in the same order, so every machine mixes the same samples.

#include <cstdint>

namespace zeltra {

// The instruction sets the loops can use, from plain C++ up.
enum class MixerKernel { Scalar, Sse2, Avx2, Avx512 };

// The widest set this machine runs, within the limit below.
MixerKernel ActiveMixerKernel();
// Keeps the loops at or below `widest` (for tests and benchmarks that compare them); the
// default is no limit. Not to be called while another thread mixes.
void LimitMixerKernel(MixerKernel widest);

// Bytes of the next voice's samples still to be asked into the cache. The widest loops ask for
// a line or two per pass, so that the requests neither come in one burst nor too late; the
// caller asks for whatever is left.
struct PrefetchAhead {
    const char* next = nullptr;
    const char* end = nullptr;
};

// Adds `count` stereo frames read from `src` (of `channels`, 1 or 2) at the 32.32 fixed-point
// frame `cursor`, advancing by `step` per frame, with linear interpolation between neighbouring
// frames. `src` holds `srcFrames` readable frames, at least one beyond the last one reached;
// the wider loops read ahead within them.
void AddResampled(float* out, const float* src, int64_t srcFrames, int channels, uint64_t cursor,
                  uint64_t step, int count, PrefetchAhead* ahead = nullptr);
void AddResampled(float* out, const int16_t* src, int64_t srcFrames, int channels, uint64_t cursor,
                  uint64_t step, int count, PrefetchAhead* ahead = nullptr);

// Adds `count` frames of `src` (of `channels`, 1 or 2) as they are.
void AddFrames(float* out, const float* src, int channels, int count,
               PrefetchAhead* ahead = nullptr);
void AddFrames(float* out, const int16_t* src, int channels, int count,
               PrefetchAhead* ahead = nullptr);

// Asks for `bytes` bytes from `src` on to be brought into the cache.
void Prefetch(const void* src, int64_t bytes);

// Limits each of `count` samples to [-1, 1].
void Saturate(float* samples, int count);

} // namespace zeltra
