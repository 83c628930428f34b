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
        if (end > pos)
            components.emplace_back(name.substr(pos, end - pos));
        pos = end + 1;
    }
    return components;
}

// Windows folds more than ASCII, but chart names that differ only in the case of other letters
// are not worth a Unicode table.
std::string FoldCase(std::string_view text) {
    std::string folded(text);
    for (char& c : folded) {
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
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
    if (IsAscii(rawName))
        return readings;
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
    if (components.empty())
        return std::nullopt;

    // Names with "." or ".." are tried as written first; plain names are answered from the
    // cached listings alone, so a chart naming a thousand files costs no system call per file.
    const auto isDots = [](const std::string& c) { return c == "." || c == ".."; };
    if (std::any_of(components.begin(), components.end(), isDots)) {
        fs::path asWritten = folder_;
        for (const std::string& component : components)
            asWritten /= component;
        if (HasKind(asWritten, false))
            return asWritten;
    }

    fs::path current = folder_;
    for (size_t i = 0; i < components.size(); ++i) {
        const std::string& component = components[i];
        if (component == "." || component == "..") {
            current /= component;
            continue;
        }
        const bool last = i + 1 == components.size();
        std::optional<fs::path> next = MatchComponent(current, component, !last);
        if (!next)
            return std::nullopt;
        current = std::move(*next);
    }
    // Only a trailing "." or ".." can leave something other than a file here.
    if (isDots(components.back()) && !HasKind(current, false))
        return std::nullopt;
    return current;
}

std::optional<fs::path> ChartFileFinder::MatchComponent(const fs::path& dir,
                                                        const std::string& component,
                                                        bool wantDirectory) {
    const Listing& listing = ListingOf(dir);
    if (!listing.complete) {
        // A folder that cannot be listed may still let its files be opened.
        fs::path asWritten = dir / component;
        if (HasKind(asWritten, wantDirectory))
            return asWritten;
        return std::nullopt;
    }
    const auto bucket = listing.byName.find(FoldCase(component));
    if (bucket == listing.byName.end())
        return std::nullopt;
    auto kindFits = [&](const Entry& entry) {
        return wantDirectory ? entry.isDirectory : entry.isFile;
    };
    // Exact spelling first, then the same decoded spelling, then the first in listing order; a
    // folder where a file is wanted (or the other way round) is passed over.
    for (const Entry& entry : bucket->second) {
        if (entry.rawName == component && kindFits(entry))
            return dir / entry.rawName;
    }
    for (const Entry& entry : bucket->second) {
        if (entry.name == component && kindFits(entry))
            return dir / entry.rawName;
    }
    for (const Entry& entry : bucket->second) {
        if (kindFits(entry))
            return dir / entry.rawName;
    }
    return std::nullopt;
}

const ChartFileFinder::Listing& ChartFileFinder::ListingOf(const fs::path& dir) {
    const auto [slot, inserted] = listings_.try_emplace(dir.native());
    Listing& listing = slot->second;
    if (!inserted)
        return listing;

    struct Raw {
        std::string name;
        bool isDirectory;
        bool isFile;
    };
    std::vector<Raw> raws;
    std::error_code ec;
    fs::directory_iterator it(dir, ec);
    listing.complete = !ec;
    for (const fs::directory_iterator end; !ec && it != end; it.increment(ec)) {
        // The entry's type comes with the listing; only links need a look at their target.
        std::error_code kindError;
        const bool isDirectory = it->is_directory(kindError);
        const bool isFile = it->is_regular_file(kindError);
        raws.push_back({it->path().filename().native(), isDirectory, isFile});
    }
    std::sort(raws.begin(), raws.end(), [](const Raw& a, const Raw& b) { return a.name < b.name; });

    std::vector<Entry> others;
    for (const Raw& raw : raws) {
        std::string name = DecodeToUtf8(raw.name);
        for (std::string& other : OtherReadings(raw.name, name))
            others.push_back(Entry{raw.name, std::move(other), raw.isDirectory, raw.isFile});
        listing.byName[FoldCase(name)].push_back(
            Entry{raw.name, std::move(name), raw.isDirectory, raw.isFile});
    }
    for (Entry& other : others)
        listing.byName[FoldCase(other.name)].push_back(std::move(other));
    return listing;
}

} // namespace zeltra
