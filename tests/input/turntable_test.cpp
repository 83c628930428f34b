/*
 * Replays axis readings with made-up ticks and checks the press and release edges a turntable
 * makes of them. Sample takes a new reading, Idle only lets time pass, and both can report that
 * the timeout has run out.
 */
#include "input/turntable.h"

#include <gtest/gtest.h>

#include <ostream>
#include <vector>

namespace zeltra {

void PrintTo(const TurntableEdge& edge, std::ostream* out) {
    *out << (edge.press ? "press@" : "release@") << edge.tick;
}

namespace {

// One step of a motion: the axis reads `value` at `tick`, or, with no value, time passes.
struct Step {
    // Empty is kept apart from 0, which is a valid axis reading.
    std::optional<int32_t> value;
    double tick;
};

struct Motion {
    const char* name;
    std::vector<Step> steps;
    std::vector<TurntableEdge> edges;
};

constexpr TurntableEdge Press(double tick) {
    return {true, tick};
}
constexpr TurntableEdge Release(double tick) {
    return {false, tick};
}

// All ticks assume a timeout of 100. Exactly at the timeout the press still holds; after it, the
// release is stamped with the moment it ran out, so a last motion at 5 gives 105 however late the
// next call comes. Positions wrap at 65536: from 32760 to -32700 is 76 steps forward, not 65460
// back.
const Motion kMotions[] = {
    {"the first value only sets where the axis stands", {{100, 0}, {100, 5}}, {}},
    {"turning one way is one press held while it turns",
     {{0, 0}, {10, 5}, {20, 10}, {30, 60}, {40, 150}},
     {Press(5)}},
    {"turning back releases and presses again",
     {{0, 0}, {10, 5}, {20, 10}, {15, 20}, {5, 30}, {9, 40}},
     {Press(5), Release(20), Press(20), Release(40), Press(40)}},
    {"standing still past the timeout releases when it ran out",
     {{0, 0}, {10, 5}, {20, 10}, {std::nullopt, 110}, {std::nullopt, 111}},
     {Press(5), Release(110)}},
    {"still up to the timeout holds", {{0, 0}, {10, 5}, {std::nullopt, 105}}, {Press(5)}},
    {"the same value again is standing still",
     {{0, 0}, {10, 5}, {10, 50}, {10, 104}, {10, 106}},
     {Press(5), Release(105)}},
    {"turning after a timeout release presses again",
     {{0, 0}, {10, 5}, {20, 300}, {30, 310}},
     {Press(5), Release(105), Press(300)}},
    {"running past the end is motion the short way round",
     {{32700, 0}, {32760, 5}, {-32700, 10}, {-32600, 15}},
     {Press(5)}},
    {"running back past the end is the other way",
     {{-32700, 0}, {-32760, 5}, {32700, 10}, {32750, 15}},
     {Press(5), Release(15), Press(15)}},
};

TEST(TurntableTest, MotionsOverTime) {
    for (const Motion& motion : kMotions) {
        SCOPED_TRACE(motion.name);
        Turntable turntable(100.0);
        std::vector<TurntableEdge> edges;
        for (const Step& step : motion.steps) {
            if (step.value) {
                // One reading can give two edges, such as a release and a press when the direction
                // turns, while Idle gives at most one.
                for (const TurntableEdge& edge : turntable.Sample(*step.value, step.tick))
                    edges.push_back(edge);
            } else if (const auto edge = turntable.Idle(step.tick)) {
                edges.push_back(*edge);
            }
        }
        EXPECT_EQ(edges, motion.edges);
    }
}

TEST(TurntableTest, ResetReleasesAHeldPressOnly) {
    Turntable turntable;
    // Nothing has been pressed yet, so there is no edge to return.
    EXPECT_FALSE(turntable.Reset(0));
    turntable.Sample(0, 0);
    turntable.Sample(50, 1);
    // The due time counts from the motion at tick 1, not from the first reading at 0.
    ASSERT_EQ(turntable.ReleaseDue(), 1 + kDefaultTurntableTimeoutMs);
    EXPECT_EQ(turntable.Reset(7), Release(7));
    EXPECT_FALSE(turntable.Pressed());
    // After a reset the next value only sets where the axis stands again.
    EXPECT_TRUE(turntable.Sample(900, 8).empty());
}

} // namespace
} // namespace zeltra
