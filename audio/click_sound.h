#pragma once
// The calibration's click, made in code: no file to ship or to go missing.

#include "audio/sound_decoder.h"

#include <memory>

namespace zeltra {

inline constexpr double kClickMs = 10;
inline constexpr double kClickHz = 2000;

// A 2 kHz tone of 10 ms at `rate`, mono 16-bit, falling away fast from full loudness so that
// its start is sharp and it ends silent.
std::shared_ptr<const DecodedSound> MakeClickSound(int rate);

} // namespace zeltra
