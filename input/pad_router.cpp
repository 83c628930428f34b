/*
 * Turns raw controller events into lane presses, lane releases and commands. An event finds its
 * pad by instance id, is shaped into a PadInput and ends in InputDown or InputUp, which look up
 * the binding and append the actions. Turntable motion first passes through a Turntable and
 * TurntableEdges. The hold counts per lane are shared by the pads, so two pads on one lane give a
 * single press. Idle has to be called as time passes, or a turntable that stopped stays pressed
 * until its next sample or until its pad lets go.
 */
#include "input/pad_router.h"

#include <algorithm>

namespace zeltra {

namespace {

// An axis bound as a button is pressed past half way.
constexpr int32_t kAxisPressed = 16384;

} // namespace

// A held press is affected at once, since its due time is worked out on demand: with the last
// motion at 1000, cutting the timeout from 100 to 50 moves the release from 1100 to 1050.
void PadRouter::SetTurntableTimeout(double ms) {
    timeoutMs_ = ms;
    for (auto& [instance, pad] : pads_)
        for (auto& [axis, turntable] : pad.turntables)
            turntable.SetTimeout(ms);
}

int PadRouter::Attach(int32_t instance, const std::string& guid) {
    if (defaultsForNewPads_ && bindings_.Empty())
        AddDefaultPadBindings(bindings_, guid);
    // The instance itself is left out, so a pad attached again under the same id does not block
    // its own number.
    auto taken = [&](int number) {
        return std::any_of(pads_.begin(), pads_.end(), [&](const auto& entry) {
            return entry.first != instance && entry.second.number == number;
        });
    };
    int number = 0;
    if (const auto last = lastNumber_.find(guid); last != lastNumber_.end() && !taken(last->second))
        number = last->second;
    // Number 0 means none chosen yet. With 1 and 3 in use this stops at 2.
    for (int n = 1; number == 0; ++n)
        if (!taken(n))
            number = n;
    Pad& pad = pads_[instance];
    pad = Pad{};
    pad.guid = guid;
    pad.number = number;
    // Detach leaves this entry in place, which is how a returning guid finds its old number.
    lastNumber_[guid] = number;
    return number;
}

std::vector<PadAction> PadRouter::Detach(int32_t instance, double tick) {
    std::vector<PadAction> out;
    const auto found = pads_.find(instance);
    if (found == pads_.end())
        return out;
    LetGo(found->second, tick, out);
    pads_.erase(found);
    return out;
}

std::vector<PadAction> PadRouter::ReleaseAll(double tick) {
    std::vector<PadAction> out;
    for (auto& [instance, pad] : pads_)
        LetGo(pad, tick, out);
    return out;
}

void PadRouter::LetGo(Pad& pad, double tick, std::vector<PadAction>& out) {
    for (auto& [axis, turntable] : pad.turntables)
        if (const auto edge = turntable.Reset(tick))
            TurntableEdges(pad, axis, {*edge}, out);
    // A copy, because InputUp erases from pad.down and would invalidate a loop over it.
    const std::vector<PadInput> down = pad.down;
    for (const PadInput& input : down)
        InputUp(pad, input, tick, out);
    // With the old positions gone, the next event counts as a change from rest: a hat still held
    // up presses again when it next reports.
    pad.hats.clear();
    pad.axisSides.clear();
    pad.turntables.clear();
}

void PadRouter::InputDown(Pad& pad, const PadInput& input, double tick,
                          std::vector<PadAction>& out) {
    // An input already down is ignored, so a repeated event cannot count twice as a holder of its
    // lane.
    const auto target = bindings_.Find(pad.guid, input);
    if (!target || std::find(pad.down.begin(), pad.down.end(), input) != pad.down.end())
        return;
    pad.down.push_back(input);
    // A command fires on the way down and has no release. For a lane, two buttons take the count
    // from 0 to 1 to 2, and only the first step gives a press.
    if (target->command != PadCommand::None) {
        out.push_back({PadAction::Kind::Command, 0, target->command, tick});
    } else if (laneHolds_[target->lane]++ == 0) {
        out.push_back({PadAction::Kind::Press, target->lane, PadCommand::None, tick});
    }
}

void PadRouter::InputUp(Pad& pad, const PadInput& input, double tick, std::vector<PadAction>& out) {
    const auto held = std::find(pad.down.begin(), pad.down.end(), input);
    if (held == pad.down.end())
        return;
    pad.down.erase(held);
    const auto target = bindings_.Find(pad.guid, input);
    // Rebound while held: the lane it pressed is not known any more, so nothing comes up here.
    if (!target || target->command != PadCommand::None)
        return;
    // Going from 2 holders to 1 is silent; going from 1 to 0 gives the release.
    int& holds = laneHolds_[target->lane];
    if (holds > 0 && --holds == 0)
        out.push_back({PadAction::Kind::Release, target->lane, PadCommand::None, tick});
}

void PadRouter::TurntableEdges(Pad& pad, int axis, const std::vector<TurntableEdge>& edges,
                               std::vector<PadAction>& out) {
    // Direction 0 stands for the turntable as a whole, so turning either way plays the same lane.
    const PadInput input{PadInputKind::Axis, axis, 0};
    for (const TurntableEdge& edge : edges) {
        if (edge.press)
            InputDown(pad, input, edge.tick, out);
        else
            InputUp(pad, input, edge.tick, out);
    }
}

std::vector<PadAction> PadRouter::Button(int32_t instance, int button, bool down, double tick) {
    std::vector<PadAction> out;
    const auto found = pads_.find(instance);
    if (found == pads_.end())
        return out;
    const PadInput input{PadInputKind::Button, button, 0};
    if (down)
        InputDown(found->second, input, tick, out);
    else
        InputUp(found->second, input, tick, out);
    return out;
}

std::vector<PadAction> PadRouter::Hat(int32_t instance, int hat, int value, double tick) {
    std::vector<PadAction> out;
    const auto found = pads_.find(instance);
    if (found == pads_.end())
        return out;
    Pad& pad = found->second;
    int& was = pad.hats[hat];
    // Releases go before presses. When up and right share a lane, moving from 1 to 2 takes its
    // count from 1 to 0 to 1, a release and a new press; the other order would go through 2 and
    // give neither.
    for (int bit : {kHatUp, kHatRight, kHatDown, kHatLeft}) {
        const PadInput input{PadInputKind::Hat, hat, bit};
        if ((was & bit) && !(value & bit))
            InputUp(pad, input, tick, out);
    }
    for (int bit : {kHatUp, kHatRight, kHatDown, kHatLeft}) {
        const PadInput input{PadInputKind::Hat, hat, bit};
        if (!(was & bit) && (value & bit))
            InputDown(pad, input, tick, out);
    }
    was = value;
    return out;
}

std::vector<PadAction> PadRouter::Axis(int32_t instance, int axis, int32_t value, double tick) {
    std::vector<PadAction> out;
    const auto found = pads_.find(instance);
    if (found == pads_.end())
        return out;
    Pad& pad = found->second;
    if (bindings_.Find(pad.guid, {PadInputKind::Axis, axis, 0})) {
        // An existing turntable keeps its position and held press; the timeout is used only when a
        // new one is made.
        auto turntable = pad.turntables.try_emplace(axis, timeoutMs_).first;
        TurntableEdges(pad, axis, turntable->second.Sample(value, tick), out);
    }
    // 16384 and above is side 1, -16384 and below is side -1. A jump from 20000 to -20000 in one
    // event releases the first side, then presses the other.
    const int side = value >= kAxisPressed ? 1 : value <= -kAxisPressed ? -1 : 0;
    int& was = pad.axisSides[axis];
    if (side != was) {
        if (was != 0)
            InputUp(pad, {PadInputKind::Axis, axis, was}, tick, out);
        if (side != 0)
            InputDown(pad, {PadInputKind::Axis, axis, side}, tick, out);
        was = side;
    }
    return out;
}

std::vector<PadAction> PadRouter::Idle(double tick) {
    std::vector<PadAction> out;
    for (auto& [instance, pad] : pads_)
        for (auto& [axis, turntable] : pad.turntables)
            if (const auto edge = turntable.Idle(tick))
                TurntableEdges(pad, axis, {*edge}, out);
    return out;
}

std::optional<double> PadRouter::NextRelease() const {
    std::optional<double> next;
    for (const auto& [instance, pad] : pads_)
        for (const auto& [axis, turntable] : pad.turntables)
            if (const auto due = turntable.ReleaseDue(); due && (!next || *due < *next))
                next = due;
    return next;
}

std::optional<int> PadRouter::PadNumber(int32_t instance) const {
    const auto found = pads_.find(instance);
    if (found == pads_.end())
        return std::nullopt;
    return found->second.number;
}

std::optional<std::string> PadRouter::Guid(int32_t instance) const {
    const auto found = pads_.find(instance);
    if (found == pads_.end())
        return std::nullopt;
    return found->second.guid;
}

} // namespace zeltra
