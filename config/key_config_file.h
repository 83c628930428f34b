#pragma once
// The key bindings and their file "zxkeycnf.dat": the 256 entries of the key table in index
// order, each a 16-bit little-endian signed integer, 512 bytes, no header.

#include "engine/key_table.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

namespace zeltra {

inline constexpr const char* kKeyConfigFileName = "zxkeycnf.dat";
inline constexpr size_t kKeyConfigFileSize = 512;

// The lanes a key can play, in the order the key configuration lists them.
inline constexpr std::array<int16_t, 16> kKeyLanes = {11, 12, 13, 14, 15, 16, 18, 19,
                                                      21, 22, 23, 24, 25, 26, 28, 29};

inline bool IsKeyLane(int value) {
    for (int16_t lane : kKeyLanes)
        if (lane == value)
            return true;
    return false;
}

// Z S X D C F V for lanes 11 to 15, 18, 19 with Shift and Space on the turntable 16; N J M K
// comma L full stop for 21 to 25, 28, 29 with Enter on 26.
KeyTable DefaultKeyTable();

// Fills `table` from the file: true when the file could be read ("load complete."), false when
// it is missing or is no readable file, and `table` then holds the defaults ("error! sets
// default."). A short file leaves the entries it does not reach 0, bytes after the 512th are
// never read, and a value that is no lane loads as 0.
bool LoadKeyConfig(const std::filesystem::path& path, KeyTable& table);

// Why the key file at `path` is no file this program wrote: one cut short (a full disk, a crash)
// or one holding values that are no lanes. Nothing when it is whole, missing or no regular file.
std::optional<std::string> UnreadableKeyConfig(const std::filesystem::path& path);

// Writes the 512 bytes, whole or not at all (a sibling temporary renamed over the file); a longer
// file keeps what follows them. False when the file could not be written, or when what is there
// is no regular file or its tail cannot be read: the old file then stays as it was.
bool SaveKeyConfig(const std::filesystem::path& path, const KeyTable& table);

} // namespace zeltra
