#pragma once
// The two scale factors every mixer loop shares; both are powers of two, so scaling by them is
// exact and every loop gives the same samples.

namespace zeltra {

// The cursor fraction's top 24 bits convert to float exactly.
constexpr float kFractionScale = 1.0f / 16777216.0f;
// Every 16-bit sample converts to float exactly.
constexpr float kInt16Scale = 1.0f / 32768.0f;

} // namespace zeltra
