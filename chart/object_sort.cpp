#include "chart/object_sort.h"

#include <algorithm>
#include <utility>
#include <vector>

namespace zeltra {

namespace {

// Position first; at one position tempo changes (0), then everything else (1), then stops (2).
struct SortKey {
    double position;
    int32_t rank;

    bool operator<(const SortKey& o) const {
        return position < o.position || (position == o.position && rank < o.rank);
    }
    bool operator>(const SortKey& o) const { return o < *this; }
};

int32_t RankOf(int32_t channel) {
    if (IsTempoChannel(channel))
        return 0;
    return channel == kChannelStop ? 2 : 1;
}

SortKey MedianOfThree(SortKey a, SortKey b, SortKey c) {
    if (a > b)
        std::swap(a, b);
    if (b > c)
        std::swap(b, c);
    return a > b ? a : b;
}

// The sort moves compact (key, index) pairs instead of whole objects; the steps and so the
// final order are the same, and the objects are moved once at the end.
struct Keyed {
    SortKey key;
    int32_t index;
};

} // namespace

void SortObjectsByPosition(ChartObject* objects, int32_t count) {
    if (count < 2)
        return;
    std::vector<Keyed> keyed(static_cast<size_t>(count));
    for (int32_t k = 0; k < count; ++k)
        keyed[static_cast<size_t>(k)] = {{objects[k].Position, RankOf(objects[k].Channel)}, k};
    Keyed* a = keyed.data();

    std::vector<std::pair<int32_t, int32_t>> stack;
    stack.reserve(static_cast<size_t>(count) + 1);
    stack.emplace_back(0, count - 1);
    while (!stack.empty()) {
        const auto [lo, hi] = stack.back();
        stack.pop_back();
        if (lo >= hi)
            continue;
        const int32_t mid = lo + (hi - lo) / 2;
        const SortKey pivot = MedianOfThree(a[mid].key, a[lo].key, a[hi].key);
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

    std::vector<ChartObject> sorted(static_cast<size_t>(count));
    for (int32_t k = 0; k < count; ++k)
        sorted[static_cast<size_t>(k)] = objects[a[k].index];
    std::copy(sorted.begin(), sorted.end(), objects);
}

} // namespace zeltra
