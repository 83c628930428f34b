/*
 * Turns controller bindings into text, one per line, and back. Loading checks the file as a whole
 * first, then splits it into lines and words; a bad line costs only itself and is reported with
 * its number. Writing uses the same words the parser accepts, so a change to one side needs the
 * same change to the other.
 */
#include "input/pad_bindings_file.h"

#include "base/regular_file.h"
#include "chart/file_write.h"

#include <charconv>
#include <sys/stat.h>

namespace zeltra {

namespace {

// Beyond this it is no bindings file but something else under its name.
constexpr size_t kLargestFile = 1 << 20;

// Carriage returns count as blanks, so lines ending in CR LF read the same as those ending in LF.
// The words are views into the line and last only as long as its text.
std::vector<std::string_view> Words(std::string_view line) {
    std::vector<std::string_view> words;
    size_t at = 0;
    while (at < line.size()) {
        const size_t start = line.find_first_not_of(" \t\r", at);
        if (start == std::string_view::npos)
            break;
        const size_t end = std::min(line.find_first_of(" \t\r", start), line.size());
        words.push_back(line.substr(start, end - start));
        at = end;
    }
    return words;
}

// The whole word must be a decimal number within low and high, both included: "3x" and "+3" give
// nothing, as does a number too large for an int.
std::optional<int> Number(std::string_view word, int low, int high) {
    int value = 0;
    const auto [end, error] = std::from_chars(word.data(), word.data() + word.size(), value);
    if (error != std::errc() || end != word.data() + word.size() || value < low || value > high)
        return std::nullopt;
    return value;
}

bool IsGuid(std::string_view word) {
    return word.size() == 32 &&
           word.find_first_not_of("0123456789abcdefABCDEF") == std::string_view::npos;
}

std::optional<int> HatOfWord(std::string_view word) {
    if (word == "up")
        return kHatUp;
    if (word == "right")
        return kHatRight;
    if (word == "down")
        return kHatDown;
    if (word == "left")
        return kHatLeft;
    return std::nullopt;
}

std::string_view HatWord(int direction) {
    switch (direction) {
    case kHatUp:
        return "up";
    case kHatRight:
        return "right";
    case kHatDown:
        return "down";
    default:
        return "left";
    }
}

// Reads GUID, kind and index from the first three words; `next` then walks over the optional ones
// to the target. In "GUID hat 0 up command play" it moves from 3 to 4, in "GUID axis 0 lane 16" it
// stays at 3. The five-word minimum makes reading words[3] valid.
std::optional<PadBinding> ParseLine(std::string_view line) {
    const auto words = Words(line);
    if (words.size() < 5 || !IsGuid(words[0]))
        return std::nullopt;
    PadBinding binding;
    binding.guid = std::string(words[0]);
    const auto index = Number(words[2], 0, 255);
    if (!index)
        return std::nullopt;
    binding.input.index = *index;
    size_t next = 3;
    if (words[1] == "button") {
        binding.input.kind = PadInputKind::Button;
    } else if (words[1] == "hat") {
        binding.input.kind = PadInputKind::Hat;
        const auto direction = HatOfWord(words[next++]);
        if (!direction)
            return std::nullopt;
        binding.input.direction = *direction;
    } else if (words[1] == "axis") {
        binding.input.kind = PadInputKind::Axis;
        // With no sign the direction stays 0, which stands for a turntable.
        if (words[next] == "+" || words[next] == "-")
            binding.input.direction = words[next++] == "+" ? 1 : -1;
    } else {
        return std::nullopt;
    }
    // Exactly two words must be left, so trailing words refuse the line and words[next + 1] below
    // exists.
    if (words.size() != next + 2)
        return std::nullopt;
    if (words[next] == "lane") {
        const auto lane = Number(words[next + 1], 11, 29);
        if (!lane)
            return std::nullopt;
        binding.target.lane = static_cast<int16_t>(*lane);
    } else if (words[next] == "command") {
        const auto command = PadCommandOfWord(words[next + 1]);
        if (!command)
            return std::nullopt;
        binding.target.command = *command;
    } else {
        return std::nullopt;
    }
    return binding;
}

} // namespace

PadBindingsLoad ParsePadBindings(std::string_view text) {
    PadBindingsLoad load;
    load.found = true;
    int lineNumber = 0;
    while (!text.empty()) {
        const size_t end = std::min(text.find('\n'), text.size());
        const std::string_view line = text.substr(0, end);
        // The last line may lack its newline; without the min, end + 1 would then be past the end
        // of the text.
        text.remove_prefix(std::min(end + 1, text.size()));
        ++lineNumber;
        const auto words = Words(line);
        if (words.empty() || words[0].starts_with('#'))
            continue;
        // Goes through Bind, so when two lines name the same input the later one wins.
        if (const auto binding = ParseLine(line))
            load.bindings.Bind(binding->guid, binding->input, binding->target);
        else
            load.problems.push_back(std::string("  Err: ") + kPadConfigFileName + " line " +
                                    std::to_string(lineNumber) + " is no binding; it is skipped.");
    }
    return load;
}

PadBindingsLoad LoadPadBindings(const std::filesystem::path& path) {
    // A file that can't be opened gives found = false and no problem, which tells it apart from
    // one that is refused below with a message.
    const FileDescriptor file = OpenRegularFile(path);
    if (!file)
        return {};
    struct stat info {};
    // The cast turns a negative size into a huge one, so it is refused too. Exactly 1 MiB still
    // loads.
    if (::fstat(file.get(), &info) != 0 || static_cast<size_t>(info.st_size) > kLargestFile) {
        PadBindingsLoad load;
        load.problems.push_back("  Err: " + path.string() + " is no bindings file; it is skipped.");
        return load;
    }
    std::string bytes(static_cast<size_t>(info.st_size), '\0');
    // The file may have shrunk since its size was taken, so only the bytes really read are kept.
    bytes.resize(ReadUpTo(file, bytes.data(), bytes.size()));
    // A zero byte means this is not text, and the whole file is refused with one message instead
    // of one for each line.
    if (bytes.find('\0') != std::string::npos) {
        PadBindingsLoad load;
        load.problems.push_back("  Err: " + path.string() + " is no bindings file; it is skipped.");
        return load;
    }
    return ParsePadBindings(bytes);
}

std::string PadBindingsText(const PadBindings& bindings) {
    std::string text = "# Zeltrix controller bindings: GUID input lane N | command NAME\n";
    for (const PadBinding& b : bindings.All()) {
        text += b.guid;
        switch (b.input.kind) {
        case PadInputKind::Button:
            text += " button " + std::to_string(b.input.index);
            break;
        case PadInputKind::Hat:
            text += " hat " + std::to_string(b.input.index) + " ";
            text += HatWord(b.input.direction);
            break;
        case PadInputKind::Axis:
            text += " axis " + std::to_string(b.input.index);
            if (b.input.direction != 0)
                text += b.input.direction > 0 ? " +" : " -";
            break;
        }
        // A command takes precedence: the lane is written only when the command is None.
        if (b.target.command != PadCommand::None) {
            text += " command ";
            text += PadCommandWord(b.target.command);
        } else {
            text += " lane " + std::to_string(b.target.lane);
        }
        text += '\n';
    }
    return text;
}

bool SavePadBindings(const std::filesystem::path& path, const PadBindings& bindings) {
    return WriteFileWhole(path, PadBindingsText(bindings));
}

} // namespace zeltra
