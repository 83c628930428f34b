#pragma once
// Which lane each key plays: 256 entries indexed by the Windows virtual-key number of the key
// (A-Z 65-90, digits 48-57, Enter 13, Space 32, comma 188, ...), 0 for none.

#include <array>
#include <cstddef>
#include <cstdint>

namespace zeltra {

using KeyTable = std::array<int16_t, 256>;

// The lane a key plays, 0 when none or when the code is outside the table.
inline int16_t LaneOfKey(const KeyTable& table, int key) {
    return key >= 0 && key < static_cast<int>(table.size()) ? table[static_cast<size_t>(key)] : 0;
}

} // namespace zeltra
