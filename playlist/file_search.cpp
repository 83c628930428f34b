/*
 * Collects the paths of files whose names fit wildcard patterns, from one folder or a whole tree.
 * A folder is first read into sorted names of files and sub-folders, then the file names are
 * tested pattern by pattern and the hits appended to the caller's FoundFiles. The tree search
 * repeats this depth first, passing one set of visited folder ids down the recursion. Paths are
 * built by plain concatenation, so a folder string has to end in a slash.
 */
#include "playlist/file_search.h"

#include <algorithm>
#include <filesystem>
#include <set>
#include <utility>

#include <sys/stat.h>

namespace zeltra {

namespace fs = std::filesystem;

namespace {

char Lower(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

struct FolderListing {
    std::vector<std::string> files;
    std::vector<std::string> folders;
};

FolderListing ListFolder(const std::string& folder) {
    FolderListing listing;
    std::error_code ec;
    // Errors land in ec instead of being thrown: a folder that does not open gives an empty
    // listing, and a failure midway keeps the names read so far.
    for (fs::directory_iterator it(folder, fs::directory_options::skip_permission_denied, ec), end;
         !ec && it != end; it.increment(ec)) {
        std::string name = it->path().filename().string();
        std::error_code typeEc;
        // A linked folder counts as a folder: libraries on other disks are linked in.
        if (it->is_directory(typeEc)) {
            if (!name.empty() && name[0] != '.')
                listing.folders.push_back(std::move(name));
        } else if (it->is_regular_file(typeEc)) {
            // Pipes and devices are no charts, and reading one would wait for a writer.
            listing.files.push_back(std::move(name));
        }
    }
    // The directory's own order is arbitrary on Linux; name order keeps a list reproducible.
    std::sort(listing.files.begin(), listing.files.end());
    std::sort(listing.folders.begin(), listing.folders.end());
    return listing;
}

std::vector<std::string_view> SplitPatterns(std::string_view patterns) {
    std::vector<std::string_view> parts;
    size_t start = 0;
    while (start <= patterns.size()) {
        // With no further ";" find gives npos, which min turns into the end of the text.
        // "*.bms;;*.bme" splits at 0-5, 6-6 and 7-12, and the empty middle piece is dropped.
        const size_t end = std::min(patterns.find(';', start), patterns.size());
        if (end > start)
            parts.push_back(patterns.substr(start, end - start));
        start = end + 1;
    }
    return parts;
}

void AppendMatches(const std::string& folder, const std::vector<std::string>& files,
                   std::string_view patterns, std::vector<std::string>& FoundFiles) {
    for (std::string_view pattern : SplitPatterns(patterns))
        for (const std::string& name : files)
            if (WildcardMatch(pattern, name))
                FoundFiles.push_back(folder + name);
}

// A folder by its device and inode: the same folder whatever link leads to it.
using FolderId = std::pair<dev_t, ino_t>;

void Walk(const std::string& folder, std::string_view patterns,
          std::vector<std::string>& FoundFiles, std::set<FolderId>& visited) {
    struct stat info {};
    // The folder is marked before its contents are walked, so a link inside it that leads back
    // here ends the recursion.
    if (::stat(folder.c_str(), &info) != 0 || !visited.insert({info.st_dev, info.st_ino}).second)
        return;
    const FolderListing listing = ListFolder(folder);
    AppendMatches(folder, listing.files, patterns, FoundFiles);
    for (const std::string& name : listing.folders)
        Walk(folder + name + "/", patterns, FoundFiles, visited);
}

} // namespace

bool WildcardMatch(std::string_view pattern, std::string_view name) {
    if (pattern == "*.*" || pattern == "*")
        return true;
    // Greedy match with one backtrack point: linear enough for file names.
    size_t p = 0, n = 0, starP = std::string_view::npos, starN = 0;
    while (n < name.size()) {
        if (p < pattern.size() && pattern[p] == '*') {
            starP = p++;
            starN = n;
        } else if (p < pattern.size() &&
                   (pattern[p] == '?' || Lower(pattern[p]) == Lower(name[n]))) {
            ++p;
            ++n;
        } else if (starP != std::string_view::npos) {
            // On a mismatch the last star takes one more character and matching resumes behind it.
            // For "*.bms" and "a.b.bms" the try at the first dot fails on the second one, and the
            // star grows until it covers "a.b".
            p = starP + 1;
            n = ++starN;
        } else {
            return false;
        }
    }
    // The name is used up here: leftover stars may stand for nothing, but other leftover pattern
    // characters mean no match.
    while (p < pattern.size() && pattern[p] == '*')
        ++p;
    return p == pattern.size();
}

void SearchFiles(const std::string& folder, std::string_view patterns,
                 std::vector<std::string>& FoundFiles) {
    AppendMatches(folder, ListFolder(folder).files, patterns, FoundFiles);
}

void SearchFilesRecursive(std::string folder, std::string_view patterns,
                          std::vector<std::string>& FoundFiles) {
    if (folder.empty() || folder.back() != '/')
        folder += '/';
    std::set<FolderId> visited;
    Walk(folder, patterns, FoundFiles, visited);
}

} // namespace zeltra
