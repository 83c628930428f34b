/*
 * Gives controller inputs their display names and translates commands to and from the words used
 * in text. Both command lookups search one table, so a word that is written also reads back as the
 * same command. Hat names here are for display and differ in case from the words in the bindings
 * file.
 */
#include "input/pad_input.h"

#include <array>
#include <utility>

namespace zeltra {

namespace {

// The size must match the entries: a larger one would leave entries with an empty word.
constexpr std::array<std::pair<PadCommand, std::string_view>, 6> kCommandWords = {{
    {PadCommand::Play, "play"},
    {PadCommand::Stop, "stop"},
    {PadCommand::Next, "next"},
    {PadCommand::Previous, "previous"},
    {PadCommand::HiSpeedUp, "hispeed-up"},
    {PadCommand::HiSpeedDown, "hispeed-down"},
}};

const char* HatWord(int direction) {
    switch (direction) {
    case kHatUp:
        return "Up";
    case kHatRight:
        return "Right";
    case kHatDown:
        return "Down";
    case kHatLeft:
        return "Left";
    }
    // Reached for the centre or a diagonal.
    return "?";
}

} // namespace

// Axis 0 turned up on pad 1 gives "Pad 1 Axis 0 +"; with direction 0 the sign is left out.
std::string PadInputName(int padNumber, const PadInput& input) {
    std::string name = "Pad " + std::to_string(padNumber) + " ";
    switch (input.kind) {
    case PadInputKind::Button:
        return name + "Button " + std::to_string(input.index);
    case PadInputKind::Hat:
        return name + "Hat " + std::to_string(input.index) + " " + HatWord(input.direction);
    case PadInputKind::Axis:
        name += "Axis " + std::to_string(input.index);
        if (input.direction != 0)
            name += input.direction > 0 ? " +" : " -";
        return name;
    }
    return name;
}

std::string_view PadCommandWord(PadCommand command) {
    for (const auto& [c, word] : kCommandWords)
        if (c == command)
            return word;
    // "none" is not in the table, so PadCommandOfWord does not accept it back.
    return "none";
}

std::optional<PadCommand> PadCommandOfWord(std::string_view word) {
    for (const auto& [c, w] : kCommandWords)
        if (w == word)
            return c;
    return std::nullopt;
}

} // namespace zeltra
