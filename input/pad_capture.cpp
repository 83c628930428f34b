/*
 * Turns batches of raw controller events into inputs to bind. Plugged and Take both feed the axis
 * detector, while hats are compared with their last reading. Axis motion is judged once a batch,
 * after its events, so a turned axis comes last in the result. BindCapturedInput then stores a
 * captured input under the rules for turntables and sticks.
 */
#include "input/pad_capture.h"

#include <algorithm>

namespace zeltra {

namespace {

// The centre and diagonals both fail, since neither equals one direction's bits.
bool SingleDirection(int bits) {
    return bits == kHatUp || bits == kHatRight || bits == kHatDown || bits == kHatLeft;
}

} // namespace

void PadCapture::Plugged(const std::vector<PadState>& pads) {
    for (const PadState& old : pads_) {
        const bool stays = std::any_of(pads.begin(), pads.end(), [&](const PadState& p) {
            return p.number == old.number && p.guid == old.guid;
        });
        // A different controller under the same number counts as gone too, so it does not inherit
        // the old one's rests or hat positions.
        if (!stays) {
            axes_.ForgetPad(old.number);
            std::erase_if(hats_,
                          [&](const auto& entry) { return entry.first.first == old.number; });
        }
    }
    pads_ = pads;
    for (const PadState& pad : pads_)
        for (size_t axis = 0; axis < pad.axes.size(); ++axis)
            axes_.Sample(pad.number, static_cast<int>(axis), pad.axes[axis]);
}

std::vector<CapturedInput> PadCapture::Take(const std::vector<RawPadEvent>& events) {
    std::vector<CapturedInput> out;
    std::map<int, std::string> guids;
    for (const RawPadEvent& e : events) {
        guids[e.pad] = e.guid;
        switch (e.kind) {
        case PadInputKind::Button:
            if (e.value != 0)
                out.push_back({e.pad, e.guid, {PadInputKind::Button, e.index, 0}});
            break;
        case PadInputKind::Hat: {
            int& was = hats_[{e.pad, e.index}];
            if (e.value != was && SingleDirection(e.value))
                out.push_back({e.pad, e.guid, {PadInputKind::Hat, e.index, e.value}});
            // Diagonals and the centre are remembered as well: going from up to up-right captures
            // nothing, but coming back to up captures up again.
            was = e.value;
            break;
        }
        case PadInputKind::Axis: {
            axes_.Sample(e.pad, e.index, e.value);
            for (PadState& pad : pads_)
                if (pad.number == e.pad && e.index >= 0) {
                    // An axis with a higher index than the pad listed grows the list, with zeros
                    // for the axes between.
                    if (pad.axes.size() <= static_cast<size_t>(e.index))
                        pad.axes.resize(static_cast<size_t>(e.index) + 1);
                    pad.axes[static_cast<size_t>(e.index)] = e.value;
                }
            break;
        }
        }
    }
    const auto turned = axes_.Turned();
    if (turned)
        out.push_back({turned->pad,
                       guids[turned->pad],
                       {PadInputKind::Axis, turned->axis, turned->direction}});
    // Any capture, even a button, makes the axes rest where they are. With none the rests stay, so
    // a slow turn adds up over several batches.
    if (!out.empty())
        axes_.Settle(turned);
    return out;
}

bool IsScratchLane(int lane) {
    return lane == 16 || lane == 26;
}

void BindCapturedInput(PadBindings& bindings, const CapturedInput& captured,
                       const PadTarget& target) {
    PadInput input = captured.input;
    if (input.kind == PadInputKind::Axis) {
        // Turning axis 1 on lane 16 stores direction 0 and drops its + and - bindings. On lane 11
        // it keeps its sign and drops only direction 0, so + and - can play different targets.
        const bool turntable = target.command == PadCommand::None && IsScratchLane(target.lane);
        if (turntable) {
            input.direction = 0;
            bindings.Unbind(captured.guid, {PadInputKind::Axis, input.index, 1});
            bindings.Unbind(captured.guid, {PadInputKind::Axis, input.index, -1});
        } else {
            bindings.Unbind(captured.guid, {PadInputKind::Axis, input.index, 0});
        }
    }
    bindings.Bind(captured.guid, input, target);
}

} // namespace zeltra
