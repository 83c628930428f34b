/*
 * Feeds scripted stick readings to an AxisDetector and checks which axis, if any, it reports as
 * turned. The first reading of an axis sets its rest, and later ones are measured from there. Each
 * step samples a batch, asks once for the turned axis and settles the detector when there is one,
 * so a case's later steps depend on its earlier ones.
 */
#include "input/axis_detector.h"

#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <vector>

namespace zeltra {

// GoogleTest finds this by argument-dependent lookup, so it stands in the namespace of TurnedAxis
// and not in the unnamed one below.
void PrintTo(const TurnedAxis& t, std::ostream* out) {
    *out << "pad " << t.pad << " axis " << t.axis << (t.direction > 0 ? " +" : " -");
}

namespace {

struct Sample {
    int pad;
    int axis;
    int32_t value;
};

// One batch of samples, then what is turned; a turned axis is bound, as the dialog does.
struct Step {
    std::vector<Sample> samples;
    // Empty when the batch must bind nothing.
    std::optional<TurnedAxis> turned;
};

struct DetectCase {
    const char* name;
    std::vector<Step> steps;
};

// A movement of exactly kAxisTurnThreshold does not bind; it has to be exceeded. Size counts
// regardless of sign, so -20000 beats 15000. After a bind the rest moves: an axis settled at 5000
// stays quiet at 12000, having moved 7000, and binds at 14000, having moved 9000.
const std::vector<DetectCase> kCases = {
    {"noise about the rest never binds",
     {{{{1, 0, 0}}, {}},
      {{{1, 0, 3000}}, {}},
      {{{1, 0, -8000}}, {}},
      {{{1, 0, kAxisTurnThreshold}}, {}}}},
    {"an axis resting at its end binds by what it moves, not by where it stands",
     {{{{1, 2, -32768}}, {}}, {{{1, 2, -30000}}, {}}, {{{1, 2, 0}}, TurnedAxis{1, 2, 1}}}},
    {"one axis turned past the threshold, either way",
     {{{{1, 0, 1000}, {1, 1, 0}}, {}},
      {{{1, 0, -8000}}, TurnedAxis{1, 0, -1}},
      {{{1, 1, 9000}}, TurnedAxis{1, 1, 1}}}},
    {"two moving: the one that moved more",
     {{{{1, 0, 0}, {1, 1, 0}, {2, 0, 0}}, {}},
      {{{1, 0, 12000}, {1, 1, -20000}, {2, 0, 15000}}, TurnedAxis{1, 1, -1}},
      {{{1, 0, 13000}, {2, 0, 25000}}, TurnedAxis{2, 0, 1}}}},
    {"after a bind every axis rests where it stands",
     {{{{1, 0, 0}, {1, 1, 0}}, {}},
      {{{1, 0, 9000}, {1, 1, 5000}}, TurnedAxis{1, 0, 1}},
      {{{1, 1, 12000}}, {}},
      {{{1, 1, 14000}}, TurnedAxis{1, 1, 1}}}},
    {"a stick springing back is no new input; pushed the other way it is",
     {{{{1, 0, 0}}, {}},
      {{{1, 0, 20000}}, TurnedAxis{1, 0, 1}},
      {{{1, 0, 32767}}, TurnedAxis{1, 0, 1}},
      {{{1, 0, 10000}}, {}},
      {{{1, 0, -2000}}, {}},
      {{{1, 0, -20000}}, TurnedAxis{1, 0, -1}}}},
    {"a stick snapping past where it stood binds the other way",
     {{{{1, 0, 0}}, {}},
      {{{1, 0, 32767}}, TurnedAxis{1, 0, 1}},
      {{{1, 0, -32768}}, TurnedAxis{1, 0, -1}}}},
};

TEST(AxisDetectorTest, BindsTheAxisThatMovedMostPastTheThreshold) {
    for (const DetectCase& c : kCases) {
        AxisDetector detector;
        int stepNumber = 0;
        for (const Step& step : c.steps) {
            for (const Sample& s : step.samples)
                detector.Sample(s.pad, s.axis, s.value);
            const auto turned = detector.Turned();
            EXPECT_EQ(turned, step.turned) << c.name << ", step " << stepNumber;
            // Steps that bind nothing leave the rest alone: in the noise case -8000 is measured
            // from 0, not from the 3000 read before it, which would be a turn of 11000.
            if (turned)
                detector.Settle(turned);
            ++stepNumber;
        }
    }
}

// Had the rest of 0 survived ForgetPad, 30000 would be a turn. It becomes the new rest instead, so
// going back to 0 is a move of -30000 and binds the negative direction.
TEST(AxisDetectorTest, AForgottenPadRestsAnewWhereItFirstReads) {
    AxisDetector detector;
    detector.Sample(1, 0, 0);
    detector.ForgetPad(1);
    detector.Sample(1, 0, 30000);
    EXPECT_EQ(detector.Turned(), std::nullopt);
    detector.Sample(1, 0, 0);
    EXPECT_EQ(detector.Turned(), (TurnedAxis{1, 0, -1}));
}

} // namespace
} // namespace zeltra
