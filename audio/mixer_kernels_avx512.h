#pragma once
// The AVX-512 loops behind the mixer kernels, for 16-bit sources (what nearly every keysound
// decodes to). Only called once the machine is known to have AVX-512 F and BW.

#include "audio/mixer_kernels.h"

#include <cstdint>

namespace zeltra::avx512 {

// Sixteen output frames per pass, picked by permutes out of a window of 32 source frames, for
// as long as whole passes fit `count` and the window fits the `srcFrames` readable frames.
// Needs 15 x step <= 30 frames, so that every pass stays inside its window. Returns the frames
// done and moves `cursor` past them; the caller mixes the rest. Each pass asks for up to two
// lines of `ahead`.
int AddResampledInt16(float* out, const int16_t* src, int64_t srcFrames, int channels,
                      uint64_t& cursor, uint64_t step, int count, PrefetchAhead& ahead);

// Whole passes of sixteen frames added as they are; returns the frames done.
int AddFramesInt16(float* out, const int16_t* src, int channels, int count, PrefetchAhead& ahead);

// Whether a step keeps every pass of AddResampledInt16 inside its window.
constexpr bool StepFitsWindow(uint64_t step) {
    return step <= (uint64_t{30} << 32) / 15;
}

} // namespace zeltra::avx512
