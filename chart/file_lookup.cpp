#include "chart/file_lookup.h"

#include "chart/text_decode.h"

#include <algorithm>
#include <system_error>
#include <utility>

namespace zeltra {

namespace fs = std::filesystem;

namespace {

bool IsSeparator(char c) {
    return c == '\\' || c == '/';
}

std::vector<std::string> SplitComponents(std::string_view name) {
    std::vector<std::string> components;
    size_t pos = 0;
    while (pos < name.size()) {
        size_t end = pos;
        while (end < name.size() && !IsSeparator(name[end]))
            ++end;
        if (end > pos) components.emplace_back(name.substr(pos, end - pos));
        pos = end + 1;
    }
    return components;
}

// Windows folds more than ASCII, but chart names that differ only in the case of other letters
// are not worth a Unicode table.
std::string FoldCase(std::string_view text) {
    std::string folded(text);
    for (char& c : folded) {
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    }
    return folded;
}

bool IsAscii(std::string_view text) {
    return std::all_of(text.begin(), text.end(),
                       [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

// A short name is weak evidence of its encoding: a few Shift-JIS kanji are also valid EUC-KR,
// and the chart that names the file may have been read the other way. So besides its own
// reading, a non-ASCII name is also known by its CP932 and CP949 readings.
std::vector<std::string> OtherReadings(std::string_view rawName, const std::string& ownReading) {
    std::vector<std::string> readings;
    if (IsAscii(rawName)) return readings;
    for (const TextEncoding encoding : {TextEncoding::Cp932, TextEncoding::Cp949}) {
        std::string reading = DecodeToUtf8(rawName, encoding);
        if (reading != ownReading &&
            std::find(readings.begin(), readings.end(), reading) == readings.end())
            readings.push_back(std::move(reading));
    }
    return readings;
}

bool HasKind(const fs::path& path, bool wantDirectory) {
    std::error_code ec;
    const fs::file_status status = fs::status(path, ec);
    return wantDirectory ? fs::is_directory(status) : fs::is_regular_file(status);
}

} // namespace

ChartFileFinder::ChartFileFinder(fs::path folder) : folder_(std::move(folder)) {}

std::optional<fs::path> ChartFileFinder::Find(std::string_view name) {
    const std::vector<std::string> components = SplitComponents(name);
    if (components.empty()) return std::nullopt;

    fs::path asWritten = folder_;
    for (const std::string& component : components)
        asWritten /= component;
    if (HasKind(asWritten, false)) return asWritten;

    fs::path current = folder_;
    for (size_t i = 0; i < components.size(); ++i) {
        const std::string& component = components[i];
        if (component == "." || component == "..") {
            current /= component;
            continue;
        }
        const bool last = i + 1 == components.size();
        std::optional<fs::path> next = MatchComponent(current, component, !last);
        if (!next) return std::nullopt;
        current = std::move(*next);
    }
    // Only a trailing "." or ".." can leave something other than a file here.
    if (!HasKind(current, false)) return std::nullopt;
    return current;
}

std::optional<fs::path> ChartFileFinder::MatchComponent(const fs::path& dir,
                                                        const std::string& component,
                                                        bool wantDirectory) {
    fs::path asWritten = dir / component;
    if (HasKind(asWritten, wantDirectory)) return asWritten;

    const Listing& listing = ListingOf(dir);
    const auto bucket = listing.find(FoldCase(component));
    if (bucket == listing.end()) return std::nullopt;
    // Same spelling first, then the first in listing order; a folder where a file is wanted (or
    // the other way round) is passed over.
    for (const Entry& entry : bucket->second) {
        if (entry.name == component && HasKind(dir / entry.rawName, wantDirectory))
            return dir / entry.rawName;
    }
    for (const Entry& entry : bucket->second) {
        if (HasKind(dir / entry.rawName, wantDirectory)) return dir / entry.rawName;
    }
    return std::nullopt;
}

const ChartFileFinder::Listing& ChartFileFinder::ListingOf(const fs::path& dir) {
    const auto [slot, inserted] = listings_.try_emplace(dir.native());
    Listing& listing = slot->second;
    if (!inserted) return listing;

    std::vector<std::string> rawNames;
    std::error_code ec;
    for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec))
        rawNames.push_back(it->path().filename().native());
    std::sort(rawNames.begin(), rawNames.end());

    std::vector<std::pair<std::string, std::string>> others; // raw name, reading
    for (const std::string& rawName : rawNames) {
        std::string name = DecodeToUtf8(rawName);
        for (std::string& other : OtherReadings(rawName, name))
            others.emplace_back(rawName, std::move(other));
        listing[FoldCase(name)].push_back(Entry{rawName, std::move(name)});
    }
    for (auto& [rawName, reading] : others)
        listing[FoldCase(reading)].push_back(Entry{std::move(rawName), std::move(reading)});
    return listing;
}

std::string FileNameOf(std::string_view path) {
    const size_t separator = path.find_last_of("\\/");
    return std::string(separator == std::string_view::npos ? path : path.substr(separator + 1));
}

} // namespace zeltra
