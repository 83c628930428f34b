#include "chart/long_notes.h"

#include <algorithm>
#include <limits>

namespace zeltra {

namespace {

size_t SideIndex(int32_t laneChannel) {
    return static_cast<size_t>(SideOfChannel(laneChannel) - 1);
}

} // namespace

NotesPerSide AppendLongNotePairs(std::vector<ChartObject> written,
                                 std::vector<ChartObject>& objects) {
    std::stable_sort(
        written.begin(), written.end(), [](const ChartObject& a, const ChartObject& b) {
            return a.Channel != b.Channel ? a.Channel < b.Channel : a.Position < b.Position;
        });
    NotesPerSide added{};
    for (size_t k = 0; k < written.size(); ++k) {
        ChartObject start = written[k];
        start.Channel -= kLongNoteChannelOffset;
        objects.push_back(start);
        ++added[SideIndex(start.Channel)];
        if (k + 1 < written.size() && written[k + 1].Channel == written[k].Channel)
            objects.push_back(written[++k]);
    }
    return added;
}

std::vector<ChartObject> LongNoteRuns(std::vector<ChartObject> written,
                                      const std::vector<double>& slotEnds) {
    std::vector<size_t> order(written.size());
    for (size_t k = 0; k < order.size(); ++k)
        order[k] = k;
    std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) {
        const ChartObject& x = written[a];
        const ChartObject& y = written[b];
        return x.Channel != y.Channel ? x.Channel < y.Channel : x.Position < y.Position;
    });
    std::vector<ChartObject> runs;
    for (size_t k = 0; k < order.size();) {
        const ChartObject& first = written[order[k]];
        double end = slotEnds[order[k]];
        size_t last = order[k];
        // Slot boundaries of equal shares meet exactly: the next slot's start is the same
        // double as this one's end. Two lines may write the same slot: it overlaps.
        for (++k; k < order.size(); ++k) {
            const ChartObject& next = written[order[k]];
            if (next.Channel != first.Channel || next.Position > end)
                break;
            if (slotEnds[order[k]] > end) {
                end = slotEnds[order[k]];
                last = order[k];
            }
        }
        // The end keeps the last pair's measure and place; only its position moves on.
        ChartObject tail = written[last];
        tail.Position = end;
        tail.Value = first.Value;
        runs.push_back(first);
        runs.push_back(tail);
    }
    return runs;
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

void PairLongNotes(Chart& chart) {
    const int32_t count = chart.ObjectCount();
    chart.LongNotes.clear();
    chart.LongNoteOf.assign(static_cast<size_t>(count), -1);
    // Per lane 11-29: its notes not yet ended, since the lane's last end. At one position the
    // sort may put a note before an end that stands there too: an end takes the last note
    // before its position, and a note at its own position only when there is none before.
    std::array<std::vector<int32_t>, 19> open;
    for (int32_t k = 0; k < count; ++k) {
        const ChartObject& object = chart.Objects[static_cast<size_t>(k)];
        if (IsNoteChannel(object.Channel)) {
            open[static_cast<size_t>(object.Channel - 11)].push_back(k);
            continue;
        }
        if (!IsLongNoteChannel(object.Channel))
            continue;
        std::vector<int32_t>& notes =
            open[static_cast<size_t>(object.Channel - kLongNoteChannelOffset - 11)];
        if (notes.empty())
            continue;
        auto start = std::find_if(notes.rbegin(), notes.rend(), [&](int32_t n) {
            return chart.Objects[static_cast<size_t>(n)].Position < object.Position;
        });
        if (start == notes.rend())
            start = notes.rbegin();
        chart.LongNotes.push_back({*start, k});
        // The notes before the start were passed by; those at the end's position stay open.
        notes.erase(notes.begin(), start.base());
    }
    std::sort(chart.LongNotes.begin(), chart.LongNotes.end(),
              [](const LongNote& a, const LongNote& b) { return a.Start < b.Start; });
    chart.LongNoteReach.clear();
    double reach = -std::numeric_limits<double>::infinity();
    for (size_t n = 0; n < chart.LongNotes.size(); ++n) {
        const LongNote& note = chart.LongNotes[n];
        chart.LongNoteOf[static_cast<size_t>(note.Start)] = static_cast<int32_t>(n);
        chart.LongNoteOf[static_cast<size_t>(note.End)] = static_cast<int32_t>(n);
        reach = std::max(reach, chart.Objects[static_cast<size_t>(note.End)].Position);
        chart.LongNoteReach.push_back(reach);
    }
}

} // namespace zeltra
