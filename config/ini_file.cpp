/*
 * Keeps a settings file as a list of lines, each split into text and line end, so that joining
 * them again gives the same bytes except where a value was set. The constructor cuts the text and
 * has Parse classify each line; GetString and SetString look up the section first and then the key
 * within it. Lookups walk the list each time, so no index has to be kept in step when lines are
 * inserted.
 */
#include "config/ini_file.h"

#include "base/regular_file.h"
#include "chart/file_write.h"

#include <atomic>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace zeltra {

namespace {

namespace fs = std::filesystem;

// A settings file is a few kilobytes; anything this large is not one and is left alone.
constexpr off_t kLargestFile = 64 << 20;

bool IsBlank(char c) {
    return c == ' ' || c == '\t';
}

std::string_view Trim(std::string_view text) {
    while (!text.empty() && IsBlank(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && IsBlank(text.back()))
        text.remove_suffix(1);
    return text;
}

char Lower(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

bool SameName(std::string_view a, std::string_view b) {
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (Lower(a[i]) != Lower(b[i]))
            return false;
    return true;
}

} // namespace

IniFile::IniFile(std::string_view text) {
    size_t start = 0;
    while (start < text.size()) {
        size_t stop = start;
        while (stop < text.size() && text[stop] != '\r' && text[stop] != '\n')
            ++stop;
        // CR LF counts as one end of two bytes; without the look ahead, the LF would read as an
        // extra blank line.
        size_t next = stop;
        if (next < text.size())
            next +=
                (text[next] == '\r' && next + 1 < text.size() && text[next + 1] == '\n') ? 2 : 1;
        lines_.push_back(Parse(std::string(text.substr(start, stop - start)),
                               std::string(text.substr(stop, next - stop)), lines_.empty()));
        start = next;
    }
}

IniFile::Line IniFile::Parse(std::string text, std::string end, bool first) {
    Line line;
    line.text = std::move(text);
    line.end = std::move(end);
    std::string_view rest = line.text;
    // A byte-order mark does not hide the first line's section.
    if (first && rest.substr(0, 3) == "\xEF\xBB\xBF")
        rest.remove_prefix(3);
    // 3 after a byte-order mark, else 0. The mark itself stays in line.text, so it is written
    // back, but it does not become part of a key's name.
    const size_t offset = line.text.size() - rest.size();
    rest = Trim(rest);
    if (rest.empty() || rest.front() == ';')
        return line;
    // A line that opens with a bracket and never closes it stays Other, even if it holds an equals
    // sign.
    if (rest.front() == '[') {
        const size_t close = rest.find(']');
        if (close != std::string_view::npos) {
            line.kind = Kind::Section;
            line.name = Trim(rest.substr(1, close - 1));
        }
        return line;
    }
    const size_t equals = line.text.find('=', offset);
    if (equals == std::string::npos)
        return line;
    line.kind = Kind::Key;
    line.name = Trim(std::string_view(line.text).substr(offset, equals - offset));
    size_t value = equals + 1;
    while (value < line.text.size() && IsBlank(line.text[value]))
        ++value;
    line.valueStart = value;
    return line;
}

std::optional<IniFile> IniFile::ReadFile(const fs::path& path) {
    const FileDescriptor file = OpenRegularFile(path);
    // The cause of the failure is read from errno, so no other call may come between the open and
    // this test.
    if (!file)
        return errno == ENOENT ? std::optional<IniFile>(IniFile()) : std::nullopt;
    const int fd = file.get();
    struct stat info {};
    std::string text;
    bool ok = ::fstat(fd, &info) == 0 && info.st_size <= kLargestFile;
    if (ok) {
        text.resize(static_cast<size_t>(info.st_size));
        size_t have = 0;
        // The file may change size while it is read: read what is there, up to the limit.
        while (ok) {
            // A full buffer must grow before the next read, since asking for 0 bytes returns 0 and
            // would pass for the end of the file. A 100-byte file thus grows to 4196 bytes, the
            // next read finds nothing, and the text is cut back to 100.
            if (have == text.size()) {
                if (text.size() >= static_cast<size_t>(kLargestFile)) {
                    ok = false;
                    break;
                }
                text.resize(text.size() + 4096);
            }
            const ssize_t got = ::read(fd, text.data() + have, text.size() - have);
            if (got < 0 && errno == EINTR)
                continue;
            if (got < 0)
                ok = false;
            if (got <= 0)
                break;
            have += static_cast<size_t>(got);
        }
        text.resize(have);
    }
    if (!ok)
        return std::nullopt;
    return IniFile(text);
}

size_t IniFile::FindSection(std::string_view section) const {
    for (size_t i = 0; i < lines_.size(); ++i)
        if (lines_[i].kind == Kind::Section && SameName(lines_[i].name, section))
            return i;
    return std::string::npos;
}

// The search ends at the next section line, so keys under a repeated header further down are not
// found.
size_t IniFile::FindKey(size_t header, std::string_view key) const {
    for (size_t i = header + 1; i < lines_.size() && lines_[i].kind != Kind::Section; ++i)
        if (lines_[i].kind == Kind::Key && SameName(lines_[i].name, key))
            return i;
    return std::string::npos;
}

std::string IniFile::GetString(std::string_view section, std::string_view key,
                               std::string_view fallback) const {
    std::string_view value = fallback;
    if (const size_t header = FindSection(section); header != std::string::npos) {
        if (const size_t at = FindKey(header, key); at != std::string::npos)
            value = Trim(std::string_view(lines_[at].text).substr(lines_[at].valueStart));
    }
    // The fallback goes through both cuts as well, though it is not trimmed.
    value = value.substr(0, value.find('\0'));
    return std::string(value.substr(0, kIniValueLimit));
}

bool IniFile::HasSection(std::string_view section) const {
    return FindSection(section) != std::string::npos;
}

std::string IniFile::NewLineEnd() const {
    for (const Line& line : lines_)
        if (!line.end.empty())
            return line.end;
    return "\r\n";
}

void IniFile::SetString(std::string_view section, std::string_view key, std::string_view value) {
    // A line break kept in the value would turn the rest of it into a line of its own at the next
    // read. The length 3 is given because the NUL would otherwise end the literal early.
    value = value.substr(0, value.find_first_of(std::string_view("\r\n\0", 3)));
    const std::string end = NewLineEnd();
    const std::string keyLine = std::string(key) + "=" + std::string(value);
    const size_t header = FindSection(section);
    if (header == std::string::npos) {
        // Without an end on the last line, the new header would run on behind it.
        if (!lines_.empty() && lines_.back().end.empty())
            lines_.back().end = end;
        lines_.push_back(Parse("[" + std::string(section) + "]", end, lines_.empty()));
        lines_.push_back(Parse(keyLine, end, false));
        return;
    }
    if (const size_t at = FindKey(header, key); at != std::string::npos) {
        Line& line = lines_[at];
        // Keeps the name, the equals sign and the blanks after it: "Volume = 80" has valueStart 9,
        // so setting 95 gives "Volume = 95".
        line.text.resize(line.valueStart);
        line.text += value;
        return;
    }
    // After the section's last key: comments and blank lines that lead into the next section
    // stay with it.
    size_t last = header;
    for (size_t i = header + 1; i < lines_.size() && lines_[i].kind != Kind::Section; ++i)
        if (lines_[i].kind == Kind::Key)
            last = i;
    // The section's last key may be the file's unended last line: with "x=1" there, setting y to 2
    // would otherwise give "x=1y=2".
    if (lines_[last].end.empty())
        lines_[last].end = end;
    lines_.insert(lines_.begin() + static_cast<std::ptrdiff_t>(last + 1),
                  Parse(keyLine, end, false));
}

std::string IniFile::Text() const {
    std::string text;
    size_t size = 0;
    for (const Line& line : lines_)
        size += line.text.size() + line.end.size();
    text.reserve(size);
    for (const Line& line : lines_)
        text.append(line.text).append(line.end);
    return text;
}

// The whole file is replaced by this object's lines, so changes made to it on disk since ReadFile
// are lost.
bool IniFile::Save(const fs::path& path) const {
    return WriteFileWhole(path, Text());
}

} // namespace zeltra
