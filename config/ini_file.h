#pragma once
// A small INI text file with the semantics the settings rely on: "[Section]" lines open a
// section, "key=value" lines hold values, section and key names match without regard to ASCII
// case, spaces and tabs around names and values do not count, and a value reads as at most 127
// bytes, ending at the first NUL. Writing a key replaces its value in place; a new key goes after
// the last key of its section, a new section at the end of the file. Every other line (comments,
// blank lines, unknown keys and sections, junk) is kept byte for byte. Where a section or key
// appears twice, the first one counts, for reading and writing alike.
//
// Line ends: CR LF, LF and CR are all read. Each kept line keeps its own end; new lines take the
// end of the file's first line (CR LF in a file that has none). Plain C++, no Qt.

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace zeltra {

inline constexpr size_t kIniValueLimit = 127;

class IniFile final {
public:
    IniFile() = default;
    explicit IniFile(std::string_view text);

    // The file's text; an empty one when the file does not exist. Nothing when it exists but
    // cannot be read (or is too large to be a settings file): such a file must not be replaced.
    static std::optional<IniFile> ReadFile(const std::filesystem::path& path);

    // The value of `key` in `section`, else `fallback`; cut at the first NUL and to 127 bytes.
    std::string GetString(std::string_view section, std::string_view key,
                          std::string_view fallback) const;
    // A value is one line: it ends at its first CR, LF or NUL.
    void SetString(std::string_view section, std::string_view key, std::string_view value);

    // True when a section of that name is there.
    bool HasSection(std::string_view section) const;

    std::string Text() const;

    // Writes the whole text to a sibling temporary file, flushes it to the disk and renames it
    // over `path` (a symbolic link is followed), so a failure at any point leaves the old file.
    // The file keeps the permissions it had. False when the file could not be written.
    bool Save(const std::filesystem::path& path) const;

private:
    enum class Kind { Other, Section, Key };
    struct Line {
        std::string text; // without its end
        std::string end;  // "\r\n", "\n", "\r" or "" (the last line of a file)
        Kind kind = Kind::Other;
        // Section: its name; key: the key. Spaces and tabs trimmed.
        std::string name;
        // Key: where the value begins (after "=" and the blanks that follow).
        size_t valueStart = 0;
    };

    static Line Parse(std::string text, std::string end, bool first);
    // The line of the first section named `section`, or npos.
    size_t FindSection(std::string_view section) const;
    // The line of `key` in the section that starts at `header`, or npos.
    size_t FindKey(size_t header, std::string_view key) const;
    std::string NewLineEnd() const;

    std::vector<Line> lines_;
};

} // namespace zeltra
