/*
 * Sorts arrays of ChartObject in place with SortObjectsByPosition and checks the order that
 * results. Most tests store an object's original index in Value, so Values shows where each one
 * went after the sort. Two kinds of rule are covered: positions must ascend exactly, and objects
 * at one position follow a fixed rule by channel or, for equal channels, the order the algorithm
 * itself produces.
 */
#include "chart/object_sort.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <vector>

namespace zeltra {
namespace {

// All objects share channel 0, so the channel rules for equal positions can't affect the result.
std::vector<ChartObject> WithPositions(const std::vector<int32_t>& positions) {
    std::vector<ChartObject> objects;
    for (size_t k = 0; k < positions.size(); ++k)
        objects.push_back({0, double(positions[k]), 0, 0, static_cast<int32_t>(k), kFalse});
    return objects;
}

std::vector<int32_t> Values(const std::vector<ChartObject>& objects) {
    std::vector<int32_t> values;
    for (const ChartObject& o : objects)
        values.push_back(o.Value);
    return values;
}

TEST(ObjectSort, OrderOfEqualPositionsIsTheQuicksortsOwn) {
    // Traced by hand through the partition steps: three equal keys come out reversed, and the
    // pair at 192 swaps even when it is already in order.
    struct Case {
        std::vector<int32_t> positions;
        std::vector<int32_t> order;
    };
    // Each order lists original indexes: {3, 1, 2} sorts to 1, 2, 3, which were at 1, 2 and 0. The
    // rows with ties pin an unstable order, so a stable sort would fail them.
    const Case cases[] = {
        {{5, 5, 5}, {2, 1, 0}},
        {{192, 192, 0}, {2, 1, 0}},
        {{0, 192, 192}, {0, 2, 1}},
        {{3, 1, 2}, {1, 2, 0}},
    };
    for (const Case& c : cases) {
        auto objects = WithPositions(c.positions);
        SortObjectsByPosition(objects.data(), static_cast<int32_t>(objects.size()));
        EXPECT_EQ(Values(objects), c.order);
    }
}

TEST(ObjectSort, SortsLargeInputsOfEveryShape) {
    // A fixed seed keeps the random shape the same on every run. The others are ascending,
    // descending and just three distinct keys, inputs that can drive a quicksort into very uneven
    // partitions.
    std::mt19937 random(7);
    for (int shape = 0; shape < 4; ++shape) {
        std::vector<int32_t> positions(20000);
        for (size_t k = 0; k < positions.size(); ++k) {
            const int32_t n = static_cast<int32_t>(k);
            positions[k] = shape == 0   ? static_cast<int32_t>(random() % 100000)
                           : shape == 1 ? n
                           : shape == 2 ? -n
                                        : n % 3;
        }
        auto objects = WithPositions(positions);
        SortObjectsByPosition(objects.data(), static_cast<int32_t>(objects.size()));
        EXPECT_TRUE(
            std::is_sorted(objects.begin(), objects.end(),
                           [](const auto& a, const auto& b) { return a.Position < b.Position; }))
            << "shape " << shape;
        // Sorted positions alone would not reveal an object copied over another; the values must
        // still be 0 to 19999, once each.
        auto values = Values(objects);
        std::sort(values.begin(), values.end());
        for (size_t k = 0; k < values.size(); ++k)
            ASSERT_EQ(values[k], static_cast<int32_t>(k)); // nothing lost or doubled
    }
}

TEST(ObjectSort, PositionsCloserThanTheKeyGridComeOutInExactOrder) {
    // A few neighbours within an eighth of a unit, then thousands of them in reverse order
    // (a measure of almost no length), which the merge sort finishes.
    for (const int n : {3, 5000}) {
        SCOPED_TRACE(n);
        std::vector<ChartObject> objects;
        // Positions fall from 192.1 towards 192 as k grows. For n = 3 they are about 192.1,
        // 192.067 and 192.033, so the correct result is the input reversed.
        for (int k = 0; k < n; ++k)
            objects.push_back({0, 192 + 0.1 * (n - k) / n, 0, 11, k, kFalse});
        SortObjectsByPosition(objects.data(), n);
        for (int k = 0; k < n; ++k)
            ASSERT_EQ(objects[size_t(k)].Value, n - 1 - k) << k;
    }
}

TEST(ObjectSort, AtOnePositionTempoChangesLeadAndStopsTrail) {
    const int32_t channels[] = {kChannelStop, 11, kChannelExtendedTempo, 1, kChannelTempo, 12};
    std::vector<ChartObject> objects;
    for (int k = 0; k < 6; ++k)
        objects.push_back({1, 192, 0, channels[k], k, kFalse});
    // The separator is added last but lies at 0, so position must outrank the channel rules.
    objects.push_back({0, 0, 0, kChannelSeparator, 6, kFalse});
    SortObjectsByPosition(objects.data(), 7);
    std::vector<int32_t> order;
    for (const ChartObject& o : objects)
        order.push_back(o.Channel);
    ASSERT_EQ(order.size(), 7u);
    EXPECT_EQ(order[0], kChannelSeparator);
    EXPECT_TRUE(IsTempoChannel(order[1]) && IsTempoChannel(order[2]));
    EXPECT_EQ(order[6], kChannelStop);
    // The order among background and notes is left open, so they are sorted before the comparison.
    // The two tempo channels may likewise come in either order.
    std::vector<int32_t> middle(order.begin() + 3, order.begin() + 6);
    std::sort(middle.begin(), middle.end());
    EXPECT_EQ(middle, (std::vector<int32_t>{1, 11, 12}));
}

} // namespace
} // namespace zeltra
