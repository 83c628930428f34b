/*
 * Walks two position-sorted lists as one merged sequence, remembering each lane's last position
 * and value, and records a change when a note's value differs.
 */
#include "chart/key_sound_changes.h"

#include <array>

namespace zeltra {

void BuildKeySoundChanges(const std::vector<ChartObject>& objects,
                          const std::vector<ChartObject>& invisible,
                          std::vector<KeySoundChange>& changes) {
    changes.clear();
    // Each lane starts at position 0 with value 0: a first note of value 5 at position 100 gives a
    // change at 50.
    std::array<double, 19> lanePosition{};
    std::array<int32_t, 19> laneValue{};
    const auto visit = [&](const ChartObject& object) {
        if (object.Channel < 11 || object.Channel > 29)
            return;
        const size_t lane = static_cast<size_t>(object.Channel - 11);
        if (laneValue[lane] != object.Value)
            changes.push_back(
                {object.Channel, (lanePosition[lane] + object.Position) / 2, object.Value});
        // Updated even without a change, so the midpoint is measured from the nearest earlier
        // note.
        lanePosition[lane] = object.Position;
        laneValue[lane] = object.Value;
    };
    size_t next = 0;
    for (const ChartObject& object : objects) {
        // The strict comparison lets a visible note go first at equal positions.
        for (; next < invisible.size() && invisible[next].Position < object.Position; ++next)
            visit(invisible[next]);
        visit(object);
    }
    for (; next < invisible.size(); ++next)
        visit(invisible[next]);
}

} // namespace zeltra
