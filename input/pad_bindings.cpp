/*
 * Keeps the bindings as a flat list searched from front to back by GUID and input together. Bind
 * overwrites a match where it stands, so an input has at most one target and the list keeps its
 * order. GUIDs compare as exact text, so upper and lower case differ.
 */
#include "input/pad_bindings.h"

#include <algorithm>

namespace zeltra {

void PadBindings::Bind(const std::string& guid, const PadInput& input, const PadTarget& target) {
    for (PadBinding& b : all_) {
        if (b.guid == guid && b.input == input) {
            b.target = target;
            return;
        }
    }
    all_.push_back({guid, input, target});
}

void PadBindings::Unbind(const std::string& guid, const PadInput& input) {
    std::erase_if(all_, [&](const PadBinding& b) { return b.guid == guid && b.input == input; });
}

std::optional<PadTarget> PadBindings::Find(const std::string& guid, const PadInput& input) const {
    for (const PadBinding& b : all_)
        if (b.guid == guid && b.input == input)
            return b.target;
    return std::nullopt;
}

bool PadBindings::Knows(const std::string& guid) const {
    return std::any_of(all_.begin(), all_.end(),
                       [&](const PadBinding& b) { return b.guid == guid; });
}

// Goes through Bind, so it replaces what these inputs played before and leaves the controller's
// other inputs alone.
void AddDefaultPadBindings(PadBindings& bindings, const std::string& guid) {
    constexpr int16_t kButtonLanes[] = {11, 12, 13, 14, 15, 18, 19};
    int button = 0;
    for (int16_t lane : kButtonLanes)
        bindings.Bind(guid, {PadInputKind::Button, button++, 0}, {lane, PadCommand::None});
    bindings.Bind(guid, {PadInputKind::Axis, 0, 0}, {16, PadCommand::None});
}

} // namespace zeltra
