#pragma once
// A controller's inputs as bindings name them: a button, one direction of a hat, or an axis. An
// axis with a direction acts as a button (pressed past half way); an axis without one is a
// turntable, whose motion presses its lane.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace zeltra {

enum class PadInputKind { Button, Hat, Axis };

// Hat directions, as the joystick layer reports them: one bit each.
inline constexpr int kHatUp = 1;
inline constexpr int kHatRight = 2;
inline constexpr int kHatDown = 4;
inline constexpr int kHatLeft = 8;

struct PadInput {
    PadInputKind kind = PadInputKind::Button;
    int index = 0;
    // Hat: one of kHatUp ... kHatLeft. Axis: +1 or -1 for a direction, 0 for a turntable.
    int direction = 0;
    bool operator==(const PadInput&) const = default;
};

// What an input does besides playing a lane.
enum class PadCommand { None, Play, Stop, Next, Previous, HiSpeedUp, HiSpeedDown };

// A lane (note channel 11 to 29) or a command.
struct PadTarget {
    int16_t lane = 0;
    PadCommand command = PadCommand::None;
    bool operator==(const PadTarget&) const = default;
};

// "Pad 1 Button 3", "Pad 1 Axis 0 +", "Pad 1 Axis 0" (a turntable), "Pad 1 Hat 0 Up";
// `padNumber` counts from 1.
std::string PadInputName(int padNumber, const PadInput& input);

// The command's word in the bindings file ("play", "hispeed-up", ...), and back.
std::string_view PadCommandWord(PadCommand command);
std::optional<PadCommand> PadCommandOfWord(std::string_view word);

} // namespace zeltra
