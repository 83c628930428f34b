#include "chart/object_sort.h"

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

namespace zeltra {

namespace {

int32_t MedianOfThree(int32_t a, int32_t b, int32_t c) {
    if (a > b)
        std::swap(a, b);
    if (b > c)
        std::swap(b, c);
    return a > b ? a : b;
}

// The sort moves compact (key, index) pairs instead of whole objects; the steps and so the
// final order are the same, and the objects are moved once at the end.
struct Keyed {
    int32_t key;
    int32_t index;
};

// Positions in eighths of a unit as whole numbers: the quicksort runs on integers, which is
// much faster than on doubles. For positions on the unit grid (nearly every chart) the keys
// order exactly as the positions do, so the sort takes the same steps either way.
int32_t CoarseKey(double position) {
    const double scaled = std::floor(position * 8);
    if (!(scaled > -2147483648.0))
        return INT32_MIN;
    return scaled < 2147483647.0 ? static_cast<int32_t>(scaled) : INT32_MAX;
}

void QuickSortByKey(Keyed* a, int32_t count) {
    std::vector<std::pair<int32_t, int32_t>> stack;
    stack.reserve(static_cast<size_t>(count) + 1);
    stack.emplace_back(0, count - 1);
    while (!stack.empty()) {
        const auto [lo, hi] = stack.back();
        stack.pop_back();
        if (lo >= hi)
            continue;
        const int32_t mid = lo + (hi - lo) / 2;
        const int32_t pivot = MedianOfThree(a[mid].key, a[lo].key, a[hi].key);
        int32_t i = lo - 1;
        int32_t j = hi + 1;
        for (;;) {
            do
                ++i;
            while (a[i].key < pivot);
            do
                --j;
            while (a[j].key > pivot);
            if (i >= j)
                break;
            std::swap(a[i], a[j]);
        }
        // The lower part is pushed last so that it is taken next.
        stack.emplace_back(j + 1, hi);
        stack.emplace_back(lo, i - 1);
    }
}

// Slot k receives the object keyed[k] names, each object moved once by following the
// permutation's cycles (no copy of the whole list).
void MoveIntoOrder(ChartObject* objects, std::vector<Keyed>& keyed) {
    const int32_t count = static_cast<int32_t>(keyed.size());
    for (int32_t start = 0; start < count; ++start) {
        if (keyed[static_cast<size_t>(start)].index < 0)
            continue;
        const ChartObject first = objects[start];
        int32_t k = start;
        for (;;) {
            const int32_t from = keyed[static_cast<size_t>(k)].index;
            keyed[static_cast<size_t>(k)].index = -1;
            if (from == start) {
                objects[k] = first;
                break;
            }
            objects[k] = objects[from];
            k = from;
        }
    }
}

bool ByPosition(const ChartObject& a, const ChartObject& b) {
    return a.Position < b.Position;
}

// Positions closer than an eighth of a unit share a key: puts them in their exact order,
// keeping the order of equal positions. Such neighbours are rare, so an insertion sort has
// little to do; should it have too much, a merge sort finishes the job.
void RefineToExactPositions(ChartObject* objects, size_t count) {
    size_t budget = 16 * count + 64;
    for (size_t k = 1; k < count; ++k) {
        if (!ByPosition(objects[k], objects[k - 1]))
            continue;
        const ChartObject moving = objects[k];
        size_t at = k;
        while (at > 0 && ByPosition(moving, objects[at - 1])) {
            objects[at] = objects[at - 1];
            --at;
            if (--budget == 0) {
                objects[at] = moving;
                std::stable_sort(objects, objects + count, ByPosition);
                return;
            }
        }
        objects[at] = moving;
    }
}

// At one position: tempo changes (0), then everything else (1), then stops (2).
int32_t RankOf(int32_t channel) {
    if (IsTempoChannel(channel))
        return 0;
    return channel == kChannelStop ? 2 : 1;
}

// Within each run of equal positions, moves tempo changes to the front and stops to the end;
// everything else keeps the order the sort left it in.
void OrderTimingWithinPositions(ChartObject* objects, size_t count) {
    std::vector<ChartObject> run;
    for (size_t begin = 0; begin < count;) {
        size_t end = begin + 1;
        bool timing = IsTimingChannel(objects[begin].Channel);
        while (end < count && objects[end].Position == objects[begin].Position)
            timing = IsTimingChannel(objects[end++].Channel) || timing;
        if (timing && end - begin > 1) {
            run.assign(objects + begin, objects + end);
            size_t out = begin;
            for (int32_t rank = 0; rank < 3; ++rank)
                for (const ChartObject& object : run)
                    if (RankOf(object.Channel) == rank)
                        objects[out++] = object;
        }
        begin = end;
    }
}

} // namespace

void SortObjectsByPosition(ChartObject* objects, int32_t count) {
    if (count < 2)
        return;
    std::vector<Keyed> keyed(static_cast<size_t>(count));
    for (int32_t k = 0; k < count; ++k)
        keyed[static_cast<size_t>(k)] = {CoarseKey(objects[k].Position), k};
    QuickSortByKey(keyed.data(), count);

    MoveIntoOrder(objects, keyed);
    RefineToExactPositions(objects, static_cast<size_t>(count));
    OrderTimingWithinPositions(objects, static_cast<size_t>(count));
}

} // namespace zeltra
