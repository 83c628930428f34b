/*
 * Turns both ways of writing long notes into the same form, a note on the lane plus an end object
 * on its long-note channel, and counts per side how many notes were gained or lost.
 */
#include "chart/long_notes.h"

#include <algorithm>

namespace zeltra {

namespace {

size_t SideIndex(int32_t laneChannel) {
    return static_cast<size_t>(SideOfChannel(laneChannel) - 1);
}

} // namespace

NotesPerSide AppendLongNotePairs(std::vector<ChartObject> written,
                                 std::vector<ChartObject>& objects) {
    // Grouping by channel puts a start next to its end; stability keeps file order at equal
    // positions.
    std::stable_sort(written.begin(), written.end(),
                     [](const ChartObject& a, const ChartObject& b) {
                         return a.Channel != b.Channel ? a.Channel < b.Channel
                                                       : a.Position < b.Position;
                     });
    NotesPerSide added{};
    for (size_t k = 0; k < written.size(); ++k) {
        ChartObject start = written[k];
        start.Channel -= kLongNoteChannelOffset;
        objects.push_back(start);
        ++added[SideIndex(start.Channel)];
        // Taking the end here advances k past it. Objects on channel 51 at 0, 48 and 96 give a
        // long note from 0 to 48 and a plain note at 96: two notes added.
        if (k + 1 < written.size() && written[k + 1].Channel == written[k].Channel)
            objects.push_back(written[++k]);
    }
    return added;
}

NotesPerSide MarkLongNoteEnds(std::vector<ChartObject>& objects, int32_t endValue) {
    // Per lane 11-29: whether the lane's last note can still be ended by a marker.
    std::array<bool, 19> open{};
    NotesPerSide removed{};
    for (ChartObject& object : objects) {
        if (!IsNoteChannel(object.Channel))
            continue;
        const size_t lane = static_cast<size_t>(object.Channel - 11);
        if (object.Value == endValue && open[lane]) {
            ++removed[SideIndex(object.Channel)];
            object.Channel += kLongNoteChannelOffset;
            // A second marker straight after this one finds the lane closed, so it stays a note
            // and opens the lane again.
            open[lane] = false;
        } else {
            open[lane] = true;
        }
    }
    return removed;
}

} // namespace zeltra
