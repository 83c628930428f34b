#pragma once
// Which lane or command each controller input plays, kept by the controller's GUID so that
// each controller keeps its own bindings whichever port or order it comes in.

#include "input/pad_input.h"

#include <optional>
#include <string>
#include <vector>

namespace zeltra {

struct PadBinding {
    std::string guid; // 32 hex digits
    PadInput input;
    PadTarget target;
    bool operator==(const PadBinding&) const = default;
};

class PadBindings {
public:
    // The input plays `target` from now on, in place of what it played before.
    void Bind(const std::string& guid, const PadInput& input, const PadTarget& target);
    void Unbind(const std::string& guid, const PadInput& input);
    std::optional<PadTarget> Find(const std::string& guid, const PadInput& input) const;
    bool Knows(const std::string& guid) const;
    bool Empty() const { return all_.empty(); }
    const std::vector<PadBinding>& All() const { return all_; }
    bool operator==(const PadBindings&) const = default;

private:
    std::vector<PadBinding> all_;
};

// A controller that works out of the box: buttons 0 to 6 on lanes 11 to 15, 18, 19 and axis 0
// as the turntable of lane 16.
void AddDefaultPadBindings(PadBindings& bindings, const std::string& guid);

} // namespace zeltra
