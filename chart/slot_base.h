#pragma once
// Whether a chart names its sound and picture slots in base 36 (00 to ZZ) or hexadecimal.

#include <string_view>

namespace zeltra {

// True when the index (the two characters after the command) of any #WAV or #BMP line holds a
// letter G to Z, in either case: no hexadecimal index can. Every line counts, whichever random
// branch it sits in, so that all branches of one chart read their slots alike.
// `text` must come from PrepareChartText.
bool UsesBase36Slots(std::string_view text);

} // namespace zeltra
