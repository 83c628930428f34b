#pragma once
// Controller input while the key configuration is open: raw events, read but not routed, become
// the inputs that bind to the current lane or command. A button binds as it goes down, a hat as
// it goes to one direction (a diagonal is no clear choice), an axis when it is turned
// (AxisDetector). The plugged pads' axes are kept as they read, for the view that shows them.

#include "input/axis_detector.h"
#include "input/pad_bindings.h"

#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace zeltra {

// One input as the joystick layer read it. Button: 1 down, 0 up; hat: its direction bits;
// axis: -32768 to 32767.
struct RawPadEvent {
    int pad = 0; // the pad's number
    std::string guid;
    PadInputKind kind = PadInputKind::Button;
    int index = 0;
    int32_t value = 0;
    bool operator==(const RawPadEvent&) const = default;
};

// A plugged pad and where its axes stand.
struct PadState {
    int number = 0;
    std::string guid;
    std::string name;
    std::vector<int32_t> axes;
    bool operator==(const PadState&) const = default;
};

// An input to bind; an axis carries the way it was turned.
struct CapturedInput {
    int pad = 0;
    std::string guid;
    PadInput input;
    bool operator==(const CapturedInput&) const = default;
};

class PadCapture {
public:
    // The pads plugged in now, by number; a pad not seen before sets where its axes rest.
    void Plugged(const std::vector<PadState>& pads);
    // Events in the order they were read, a batch at a time: the inputs they bind, in order,
    // at most one axis a batch.
    std::vector<CapturedInput> Take(const std::vector<RawPadEvent>& events);

    const std::vector<PadState>& Pads() const { return pads_; }

private:
    std::vector<PadState> pads_;
    std::map<std::pair<int, int>, int> hats_;
    AxisDetector axes_;
};

// Binds `captured` to `target` in place of what the input played before. An axis on a
// turntable's lane (16, 26) binds as a turntable, elsewhere as the way it was turned; an axis
// is a turntable or a stick, so the other kind's bindings of that axis go.
void BindCapturedInput(PadBindings& bindings, const CapturedInput& captured,
                       const PadTarget& target);

bool IsScratchLane(int lane);

} // namespace zeltra
