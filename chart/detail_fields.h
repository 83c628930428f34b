#pragma once
// The header lines that fill ChartDetails: #STAGEFILE, #BANNER, #SUBTITLE, #SUBARTIST and
// #DIFFICULTY. Each is matched by its whole command word (followed by a blank or the line's
// end), so that no other command that begins with the same letters is taken for it.

#include "chart/chart_details.h"

#include <string_view>

namespace zeltra {

enum class DetailLine {
    Other,   // none of these commands
    Applied, // taken into the details
    // #DIFFICULTY with something other than 1 to 5: the field is left as it was.
    BadDifficulty,
};

// `line` is the text after "#".
DetailLine ApplyDetailField(std::string_view line, ChartDetails& details);

} // namespace zeltra
