#pragma once
// A chart's identity from its file's bytes: the same bytes under any path or name are one chart.

#include "scores/score_types.h"

#include <string_view>

namespace zeltra {

ChartIdentity IdentityOfBytes(std::string_view bytes);

} // namespace zeltra
