#pragma once
// Long notes as the chart compiles them: each one becomes a note at its start on its lane and,
// after it, an end object on the lane's long-note channel (lane + 40) that is no note.

#include "chart/chart.h"

#include <array>
#include <vector>

namespace zeltra {

// Per side (1, 2): how many notes a step added (or removed).
using NotesPerSide = std::array<int32_t, 2>;

// `written` holds the objects of channels 51-59 and 61-69 at their exact positions, in the
// order the file gives them. On each channel they pair up in position order, start then end;
// a start left without an end is an ordinary note. Appends the notes and ends to `objects`
// and returns the notes added.
NotesPerSide AppendLongNotePairs(std::vector<ChartObject> written,
                                 std::vector<ChartObject>& objects);

// #LNTYPE 2: on each channel a run of pairs whose slots follow one another without a gap (also
// across measure lines) is one long note, from the first pair to `slotEnds` (the positions where
// each entry's slot ends) of the last. Returns each run's start and end, as
// AppendLongNotePairs takes them; the end carries the start's value, so no sound of its own.
std::vector<ChartObject> LongNoteRuns(std::vector<ChartObject> written,
                                      const std::vector<double>& slotEnds);

// #LNOBJ: in the sorted `objects`, a note whose value is `endValue` ends the long note that the
// lane's previous note began, and so becomes that lane's end object. A marker with no note
// before it on its lane stays a note. Returns the notes removed.
NotesPerSide MarkLongNoteEnds(std::vector<ChartObject>& objects, int32_t endValue);

// In the sorted list: each end object (lane + 40) pairs with the last note of its lane before
// it that no end has taken yet; an end without one pairs with nothing. Fills
// `chart.LongNotes` (in start order) and `chart.LongNoteOf`.
void PairLongNotes(Chart& chart);

} // namespace zeltra
