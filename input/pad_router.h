#pragma once
// The controllers that are plugged in and what their inputs do: raw button, hat and axis events,
// each with its time, become presses and releases of lanes and pad commands. A lane played by
// several inputs (a turntable on two buttons) is pressed by the first and released by the last.

#include "input/pad_bindings.h"
#include "input/turntable.h"

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace zeltra {

struct PadAction {
    enum class Kind { Press, Release, Command };
    Kind kind = Kind::Press;
    int16_t lane = 0;
    PadCommand command = PadCommand::None;
    double tick = 0.0;
    bool operator==(const PadAction&) const = default;
};

class PadRouter {
public:
    explicit PadRouter(PadBindings bindings = {}) : bindings_(std::move(bindings)) {}

    PadBindings& Bindings() { return bindings_; }
    const PadBindings& Bindings() const { return bindings_; }
    // For turntables from now on and those already turning.
    void SetTurntableTimeout(double ms);
    void SetDefaultsForNewPads(bool given) { defaultsForNewPads_ = given; }

    // A controller came in under the joystick layer's `instance` id: its number ("Pad N"), the
    // lowest free, or the one it had before when that is free. With no bindings at all, it gets
    // the default ones, unless the user's bindings rule (SetDefaultsForNewPads(false): a
    // bindings file was read or written, even an empty one, so that bindings cleared on purpose
    // do not come back).
    int Attach(int32_t instance, const std::string& guid);
    // It went away: what it held comes up at `tick`.
    std::vector<PadAction> Detach(int32_t instance, double tick);
    // Every pad lets go at `tick`, as if unplugged, and stays: its next events start afresh.
    std::vector<PadAction> ReleaseAll(double tick);

    std::vector<PadAction> Button(int32_t instance, int button, bool down, double tick);
    // `value`: the hat's direction bits now.
    std::vector<PadAction> Hat(int32_t instance, int hat, int value, double tick);
    std::vector<PadAction> Axis(int32_t instance, int axis, int32_t value, double tick);
    // Turntables that stood still past their timeout by `tick` come up.
    std::vector<PadAction> Idle(double tick);
    // The earliest such release, or nothing when no turntable is held.
    std::optional<double> NextRelease() const;

    std::optional<int> PadNumber(int32_t instance) const;
    std::optional<std::string> Guid(int32_t instance) const;

private:
    struct Pad {
        std::string guid;
        int number = 0;
        std::map<int, int> hats;
        std::map<int, int> axisSides; // -1, 0, +1 for axes bound as buttons
        std::map<int, Turntable> turntables;
        std::vector<PadInput> down;
    };

    void InputDown(Pad& pad, const PadInput& input, double tick, std::vector<PadAction>& out);
    void InputUp(Pad& pad, const PadInput& input, double tick, std::vector<PadAction>& out);
    void LetGo(Pad& pad, double tick, std::vector<PadAction>& out);
    void TurntableEdges(Pad& pad, int axis, const std::vector<TurntableEdge>& edges,
                        std::vector<PadAction>& out);

    PadBindings bindings_;
    double timeoutMs_ = kDefaultTurntableTimeoutMs;
    bool defaultsForNewPads_ = true;
    std::map<int32_t, Pad> pads_;
    std::map<std::string, int> lastNumber_;
    std::map<int16_t, int> laneHolds_;
};

} // namespace zeltra
