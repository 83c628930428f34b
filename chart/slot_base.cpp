/*
 * Looks through the command lines for a #WAV or #BMP index with a letter past F; once one is
 * found, the remaining lines are passed over.
 */
#include "chart/slot_base.h"

#include "chart/bms_text.h"
#include "chart/header_fields.h"
#include "chart/numbers.h"

namespace zeltra {

bool UsesBase36Slots(std::string_view text) {
    bool base36 = false;
    ForEachCommandLine(text, [&](std::string_view line) {
        if (base36 || line.size() < 4)
            return;
        const std::string key = HeaderKey(line);
        if (key != "WAV" && key != "BMP")
            return;
        for (const char c : Slice(line, 3, 2)) {
            // Clearing bit 0x20 makes 'g' count as 'G', while digits land far below the letters.
            const char upper = static_cast<char>(c & ~0x20);
            base36 = base36 || (upper >= 'G' && upper <= 'Z');
        }
    });
    return base36;
}

} // namespace zeltra
