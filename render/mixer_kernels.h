#pragma once
// The mixer's inner loops. audio thread: no allocation, no locks.

#include <cstdint>

namespace zeltra {

// Adds `count` stereo frames read from `src` at the 32.32 fixed-point frame `cursor`, advancing
// by `step` per frame, with linear interpolation between neighbouring frames. `src` must hold
// one readable frame beyond the last one reached.
void AddResampled(float* out, const float* src, uint64_t cursor, uint64_t step, int count);

// Adds `count` stereo frames of `src` as they are.
void AddFrames(float* out, const float* src, int count);

// Asks for `count` stereo frames from `src` to be brought into the cache.
void PrefetchFrames(const float* src, int64_t count);

// Limits each of `count` samples to [-1, 1].
void Saturate(float* samples, int count);

} // namespace zeltra
