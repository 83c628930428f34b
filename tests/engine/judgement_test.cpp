/*
 * Loads small charts into an EngineRig, calls JudgeNote, AdvancePendingNotes or the text
 * formatters directly, and compares what they leave in the player records, the note objects and
 * the picture state. JudgeNote turns a distance in position units into a judgement, and from that
 * moves the counts, combo, gauge, points and texts of one player. AdvancePendingNotes chooses the
 * note a lane is waiting for and judges a waiting note that has fallen too far behind, so its
 * misses end in the same records. The tests set position, gauge and combo by hand after loading
 * instead of playing through the chart.
 */
#include "engine/judgement.h"
#include "engine/pending_notes.h"

#include "tests/support/engine_fixture.h"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

namespace zeltra {
namespace {

using test::EngineRig;

// GDI colours: red + 256 green + 65536 blue.
constexpr int32_t kYellow = 255 + 256 * 255;
constexpr int32_t kGreen = 256 * 255;
constexpr int32_t kBlue = 65536 * 255;
constexpr int32_t kMagenta = 255 + 65536 * 255;
constexpr int32_t kRed = 255;

// One note per side at position 192: 100000 points per note, gauge step 200.
constexpr std::string_view kOneNoteChart = "#BPM 120\r\n#00111:01\r\n#00121:01\r\n";

// Describes a record that no judgement has reached. JudgeShown and ComboDigitCount start at -1
// because 0 already has a meaning in both: the kind Poor and a combo of one digit. Most callers
// pass the other player, to show that a judgement changes one record and leaves its neighbour
// alone.
void ExpectStartValues(const PlayerScore& p) {
    EXPECT_EQ(p.FGreat, 0);
    EXPECT_EQ(p.Great, 0);
    EXPECT_EQ(p.Good, 0);
    EXPECT_EQ(p.Bad, 0);
    EXPECT_EQ(p.Poor, 0);
    EXPECT_EQ(p.Combo, 0);
    EXPECT_FLOAT_EQ(p.Gauge, 22.0f);
    EXPECT_FLOAT_EQ(p.GaugeShown, 0.0f);
    EXPECT_FLOAT_EQ(p.JPts, 0.0f);
    EXPECT_EQ(p.Pts, 0.0);
    EXPECT_EQ(p.JudgeShown, -1);
    EXPECT_EQ(p.JudgePointsText, "00000jp");
    EXPECT_EQ(p.PointsText, "000000p");
    EXPECT_EQ(p.ComboDigitCount, -1);
}

// The kind serves as the array index, so the counters must stand in the order of the constants,
// from kPoor at 0 up to kFGreat at 4. The -1 of a record without a judgement must not be passed.
int32_t CountOf(const PlayerScore& p, int32_t kind) {
    const std::array<int32_t, 5> counts{p.Poor, p.Bad, p.Good, p.Great, p.FGreat};
    return counts[static_cast<size_t>(kind)];
}

// The cases sit on the edges of the windows: 2 is the last FGreat, 5 the last Great, 11 the last
// Good, 23 the last Bad, and 24 is already a Poor. Judge points are 18 minus the distance, doubled
// once negative: 12 gives 6, 19 gives -1 and so -2, 48 gives -30 and so -60. FGreat earns two
// units of 100000 points, Great one and Good a half.
TEST(JudgeNote, TheDistanceFallsIntoOneOfFiveWindows) {
    const struct {
        int32_t d;
        int32_t kind, colour, combo;
        float jpts;
        double pts;
    } cases[] = {
        {1, kFGreat, kYellow, 6, 17, 200000}, {2, kFGreat, kYellow, 6, 16, 200000},
        {3, kGreat, kGreen, 6, 15, 100000},   {5, kGreat, kGreen, 6, 13, 100000},
        {6, kGood, kBlue, 6, 12, 50000},      {11, kGood, kBlue, 6, 7, 50000},
        {12, kBad, kMagenta, 0, 6, 0},        {17, kBad, kMagenta, 0, 1, 0},
        {18, kBad, kMagenta, 0, 0, 0},        {19, kBad, kMagenta, 0, -2, 0},
        {23, kBad, kMagenta, 0, -10, 0},      {24, kPoor, kRed, 0, -12, 0},
        {48, kPoor, kRed, 0, -60, 0},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE("distance " + std::to_string(k.d));
        EngineRig rig;
        rig.Load(kOneNoteChart);
        // The fraction shows that PoorStart keeps a whole number, 300. The position is 108.4 units
        // past the note and still has no say in the judgement, because a distance other than 0 is
        // passed in.
        rig.session.clock.CurrentPosition = 300.4;
        PlayerScore& p = rig.Player(1);
        // Starting values away from zero make both outcomes visible: a combo of 5 becomes 6 or 0,
        // and a shown gauge of 50 stays or drops to 0.
        p.Combo = 5;
        p.GaugeShown = 50;
        const int32_t note = rig.IndexOf(11, 192);

        JudgeNote(rig.session, note, k.d);
        EXPECT_EQ(p.JudgeShown, k.kind);
        EXPECT_EQ(CountOf(p, k.kind), 1);
        // A sum of 1 proves that no second counter moved along with the expected one.
        EXPECT_EQ(p.FGreat + p.Great + p.Good + p.Bad + p.Poor, 1);
        EXPECT_EQ(rig.session.judge.JudgeColour, k.colour);
        EXPECT_EQ(p.Combo, k.combo);
        EXPECT_FLOAT_EQ(p.JPts, k.jpts);
        EXPECT_DOUBLE_EQ(p.Pts, k.pts);
        EXPECT_EQ(p.JudgeTick, rig.clock.now);
        EXPECT_EQ(rig.chart.Objects[note].Judged, kTrue);
        // Bad and Poor share these effects; they differ in the count, the colour and the gauge
        // loss.
        const bool miss = k.kind == kBad || k.kind == kPoor;
        EXPECT_EQ(rig.session.clock.PoorShowing, miss);
        EXPECT_FLOAT_EQ(p.GaugeShown, miss ? 0.0f : 50.0f);
        if (miss) {
            EXPECT_EQ(rig.session.judge.PoorStart, 300);
        }
        ExpectStartValues(rig.Player(2));
    }
}

// The measured distance drops its sign and is rounded to the nearest whole number, halves to even:
// 2.5 becomes 2 (18 - 2 = 16 points), 3.5 becomes 4 (14 points) and 17.5 becomes 18 (0 points, a
// Bad). At -40 the result is 2 * (18 - 40) = -44.
TEST(JudgeNote, DistanceZeroMeansTheDistanceFromThePlayPosition) {
    const struct {
        double offset; // play position minus the note's position
        int32_t kind;
        float jpts;
    } cases[] = {
        {0, kFGreat, 18},   {2.5, kFGreat, 16}, {-2.5, kFGreat, 16},
        {-3.5, kGreat, 14}, {17.5, kBad, 0},    {-40, kPoor, -44},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE("offset " + std::to_string(k.offset));
        EngineRig rig;
        rig.Load(kOneNoteChart);
        rig.session.clock.CurrentPosition = 192 + k.offset;
        JudgeNote(rig.session, rig.IndexOf(21, 192), 0);
        EXPECT_EQ(rig.Player(2).JudgeShown, k.kind);
        EXPECT_FLOAT_EQ(rig.Player(2).JPts, k.jpts);
    }
}

// BgaChanged is raised when a judgement switches the Poor picture off, not by each hit. The second
// hit finds the picture already gone, so the flag cleared in between stays clear.
TEST(JudgeNote, AJudgementEndsThePoorPictureAndRecomposesTheBga) {
    EngineRig rig;
    rig.Load(kOneNoteChart);
    rig.session.clock.PoorShowing = true;
    JudgeNote(rig.session, rig.IndexOf(11, 192), 1);
    EXPECT_FALSE(rig.session.clock.PoorShowing);
    EXPECT_TRUE(rig.session.flags.BgaChanged);

    rig.session.flags.BgaChanged = false;
    JudgeNote(rig.session, rig.IndexOf(21, 192), 1);
    EXPECT_FALSE(rig.session.flags.BgaChanged);
}

// 100 notes on lane 11 with a total of 200: gauge step 2, 1000 points per unit.
struct HundredNotes {
    EngineRig rig;
    std::vector<int32_t> notes;

    HundredNotes() {
        std::string line = "#00111:";
        for (int k = 0; k < 100; ++k)
            line += "01";
        rig.Load("#BPM 120\r\n#TOTAL 200\r\n" + line + "\r\n");
        // JudgeNote takes an index into the object list, so the indices of the lane's notes are
        // kept, in list order.
        for (int32_t k = 0; k < rig.chart.ObjectCount(); ++k)
            if (rig.chart.Objects[k].Channel == 11)
                notes.push_back(k);
    }
};

TEST(JudgeNote, TheGaugeMovesByStepsOfTotalOverNotes) {
    HundredNotes h;
    ASSERT_EQ(h.notes.size(), 100u);
    ASSERT_FLOAT_EQ(h.rig.chart.GaugeStep[0], 2.0f);
    PlayerScore& p = h.rig.Player(1);
    // From the starting gauge of 22, four FGreat add one step of 2 each and reach 30. Each earns
    // two units of 1000 points, hence 8000.
    for (int k = 0; k < 4; ++k)
        JudgeNote(h.rig.session, h.notes[k], 1);
    EXPECT_FLOAT_EQ(p.Gauge, 30.0f);
    EXPECT_DOUBLE_EQ(p.Pts, 8000.0);
    // 30 - 6 * 2 = 18. A Poor takes no points back: the Great after it goes on from 8000 to 9000.
    JudgeNote(h.rig.session, h.notes[4], 30); // Poor: six steps down
    EXPECT_FLOAT_EQ(p.Gauge, 18.0f);
    JudgeNote(h.rig.session, h.notes[5], 4); // Great: one step
    EXPECT_FLOAT_EQ(p.Gauge, 20.0f);
    EXPECT_DOUBLE_EQ(p.Pts, 9000.0);
    // Gauge and points use different fractions: a third of a step is 0.667, while half a unit is
    // 500 points.
    JudgeNote(h.rig.session, h.notes[6], 8); // Good: a third of a step
    EXPECT_NEAR(p.Gauge, 20.0 + 2.0 / 3.0, 1e-5);
    EXPECT_DOUBLE_EQ(p.Pts, 9500.0);
    JudgeNote(h.rig.session, h.notes[7], 12); // Bad: three steps down
    EXPECT_NEAR(p.Gauge, 14.0 + 2.0 / 3.0, 1e-5);
    EXPECT_DOUBLE_EQ(p.Pts, 9500.0);
}

// Without the limits these cases would end at 101, 100.667, -7, -3 and -12.
TEST(JudgeNote, TheGaugeStaysBetweenZeroAndAHundred) {
    const struct {
        float start;
        int32_t d;
        float gauge;
    } cases[] = {{99, 1, 100}, {100, 8, 100}, {5, 24, 0}, {3, 12, 0}, {0, 48, 0}};
    for (const auto& k : cases) {
        SCOPED_TRACE("gauge " + std::to_string(k.start) + ", distance " + std::to_string(k.d));
        HundredNotes h;
        h.rig.Player(1).Gauge = k.start;
        JudgeNote(h.rig.session, h.notes[0], k.d);
        EXPECT_FLOAT_EQ(h.rig.Player(1).Gauge, k.gauge);
    }
}

// ComboDigitCount is the index of the last digit, one less than the number of digits: 99 gives 1,
// 12345 gives 4, and a broken combo gives -1. The digits run from the highest place down.
TEST(JudgeNote, TheComboIsSplitIntoItsDigits) {
    const struct {
        int32_t before;
        int32_t d;
        int16_t count;
        std::vector<int16_t> digits;
    } cases[] = {
        {0, 1, 0, {1}},
        {98, 4, 1, {9, 9}},
        {12344, 8, 4, {1, 2, 3, 4, 5}},
        {12344, 24, -1, {}},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE("combo " + std::to_string(k.before) + ", distance " + std::to_string(k.d));
        EngineRig rig;
        rig.Load(kOneNoteChart);
        PlayerScore& p = rig.Player(1);
        p.Combo = k.before;
        JudgeNote(rig.session, rig.IndexOf(11, 192), k.d);
        EXPECT_EQ(p.ComboDigitCount, k.count);
        // Adding 1 turns the last index into a length. For -1 the range is empty, so entries
        // beyond the count are not compared, whatever they hold.
        const std::vector<int16_t> digits(p.ComboDigits.begin(),
                                          p.ComboDigits.begin() + (k.count + 1));
        EXPECT_EQ(digits, k.digits);
    }
}

TEST(JudgeNote, RebuildsThePointsTexts) {
    EngineRig rig;
    rig.Load(kOneNoteChart);
    JudgeNote(rig.session, rig.IndexOf(11, 192), 1);
    EXPECT_EQ(rig.Player(1).JudgePointsText, "00017jp");
    EXPECT_EQ(rig.Player(1).PointsText, "200000p");
    JudgeNote(rig.session, rig.IndexOf(21, 192), 48);
    EXPECT_EQ(rig.Player(2).JudgePointsText, "-00060jp");
    EXPECT_EQ(rig.Player(2).PointsText, "000000p");
}

// Five and six digits are minimum widths: longer numbers are printed whole, and the minus sign
// stands in front of the padded digits without using one of them.
TEST(PointsText, PadsToFiveAndSixDigits) {
    const std::pair<float, const char*> judgePoints[] = {
        {0, "00000jp"},       {18, "00018jp"},   {12345, "12345jp"},
        {123456, "123456jp"}, {-18, "-00018jp"}, {-60, "-00060jp"},
    };
    for (const auto& [value, text] : judgePoints)
        EXPECT_EQ(FormatJudgePoints(value), text) << value;
    const std::pair<double, const char*> points[] = {
        {0, "000000p"}, {87500, "087500p"}, {200000, "200000p"}, {1234567, "1234567p"}};
    for (const auto& [value, text] : points)
        EXPECT_EQ(FormatPoints(value), text) << value;
}

// The two halves guard against different mistakes: rounding half up would turn 1562.5 into 1563,
// and cutting off the fraction would turn 1563.5 into 1563.
TEST(PointsText, FractionsRoundToTheNearestWithHalvesToEven) {
    // 32 notes give 3125 points per unit: a Good adds 1562.5.
    const std::pair<double, const char*> points[] = {
        {1562.4, "001562p"}, {1562.5, "001562p"}, {1563.5, "001564p"}, {1562.6, "001563p"}};
    for (const auto& [value, text] : points)
        EXPECT_EQ(FormatPoints(value), text) << value;
}

// Under #PLAYER 3 both sides count for player 1; under 1 and 2, lane 21 counts for player 2.
TEST(JudgeNote, EachSideCountsForItsOwner) {
    const struct {
        const char* player;
        int32_t lane;
        int scoring; // the player whose record changes
    } cases[] = {{"1", 11, 1}, {"1", 21, 2}, {"2", 21, 2}, {"3", 11, 1}, {"3", 21, 1}};
    for (const auto& k : cases) {
        SCOPED_TRACE(std::string("#PLAYER ") + k.player + ", lane " + std::to_string(k.lane));
        EngineRig rig;
        rig.Load(std::string("#PLAYER ") + k.player + "\r\n" + std::string(kOneNoteChart));
        JudgeNote(rig.session, rig.IndexOf(k.lane, 192), 1);
        EXPECT_EQ(rig.Player(k.scoring).FGreat, 1);
        EXPECT_FLOAT_EQ(rig.Player(k.scoring).JPts, 17.0f);
        // 3 minus the player number gives the other player: 1 becomes 2 and 2 becomes 1.
        ExpectStartValues(rig.Player(3 - k.scoring));
    }
}

// Lane 11: notes at 192 and 200; lane 12: a note at 240; channel 17: a note at 192.
constexpr std::string_view kTargetChart =
    "#BPM 120\r\n"
    "#00111:010100000000000000000000000000000000000000000000\r\n"
    "#00112:000000000000010000000000000000000000000000000000\r\n"
    "#00117:010000000000000000000000000000000000000000000000\r\n";

// Reach means less than 40 units on either side: at 152.5 the note at 192 is 39.5 away and is
// taken, at 152 it is exactly 40 away and is not. At 232 the first note has dropped out, so the
// one at 200 is chosen. Channel 17 gets no target although its note also lies at 192.
TEST(PendingNotes, ANoteInReachBecomesItsLanesTarget) {
    const struct {
        const char* name;
        double position;
        bool firstJudged;
        int32_t preset11;       // position of a note already waiting on lane 11, 0 for none
        int32_t lane11, lane12; // position of the chosen note, 0 for none
    } cases[] = {
        {"just in reach before", 152.5, false, 0, 192, 0},
        {"40 units before", 152, false, 0, 0, 0},
        {"the first in object order wins", 195, false, 0, 192, 0},
        {"just in reach behind", 231.9, false, 0, 192, 240},
        {"40 units behind", 232, false, 0, 200, 240},
        {"a judged note is passed over", 195, true, 0, 200, 0},
        {"a waiting note stays", 195, false, 200, 200, 0},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.name);
        EngineRig rig;
        rig.Load(kTargetChart);
        // A note absent from the chart would give a negative index, which could match an empty
        // slot below and hide the mistake.
        ASSERT_GE(rig.IndexOf(11, 200), 0);
        ASSERT_GE(rig.IndexOf(12, 240), 0);
        rig.options.UserPlay = true;
        if (k.firstJudged)
            rig.chart.Objects[rig.IndexOf(11, 192)].Judged = kTrue;
        if (k.preset11)
            rig.Pending(11) = rig.IndexOf(11, k.preset11);

        // At 231.9 the note at 192 is 39.9 units behind, well past the miss line, and is still
        // only chosen: the miss check concerns notes that were waiting before the call.
        AdvancePendingNotes(rig.session, k.position);
        EXPECT_EQ(rig.Pending(11), k.lane11 ? rig.IndexOf(11, k.lane11) : -1);
        EXPECT_EQ(rig.Pending(12), k.lane12 ? rig.IndexOf(12, k.lane12) : -1);
        EXPECT_EQ(rig.Pending(17), -1);
    }
}

// At 195 both notes of lane 11 are in reach, so its empty slot comes from UserPlay being off.
TEST(PendingNotes, NothingIsTargetedWithoutUserPlay) {
    EngineRig rig;
    rig.Load(kTargetChart);
    AdvancePendingNotes(rig.session, 195);
    EXPECT_EQ(rig.Pending(11), -1);
    EXPECT_EQ(rig.Pending(12), -1);
}

// The miss line is inclusive: at 209.9 the note is 17.9 units behind and keeps waiting, at 210 it
// is exactly 18 behind. The miss is judged with a fixed distance, since a real 18 would count as a
// Bad with 0 points.
TEST(PendingNotes, ATargetEighteenUnitsBehindIsAMiss) {
    EngineRig rig;
    rig.Load(kTargetChart);
    rig.options.UserPlay = true;
    const int32_t note = rig.IndexOf(11, 192);
    rig.Pending(11) = note;
    rig.Player(1).Combo = 7;

    AdvancePendingNotes(rig.session, 209.9);
    EXPECT_EQ(rig.Pending(11), note);
    EXPECT_EQ(rig.Player(1).Poor, 0);

    // One call first judges the miss and then looks for a new target; in the reverse order the
    // lane would stay empty until the next call.
    AdvancePendingNotes(rig.session, 210);
    const PlayerScore& p = rig.Player(1);
    EXPECT_EQ(p.Poor, 1);
    EXPECT_EQ(p.JudgeShown, kPoor);
    EXPECT_FLOAT_EQ(p.JPts, -60.0f); // judged at distance 48
    EXPECT_EQ(p.Combo, 0);
    EXPECT_EQ(rig.chart.Objects[note].Judged, kTrue);
    // The next note of the lane (200, 10 units behind) takes its place at the same moment.
    EXPECT_EQ(rig.Pending(11), rig.IndexOf(11, 200));
}

// A miss touches two records here. The judgement goes to the owner of the side, player 1 under
// #PLAYER 3, and the combo is also cleared for player 2, whose number is that of the side.
TEST(PendingNotes, AMissResetsTheComboOfThePlayerNumberedByTheSide) {
    EngineRig rig;
    rig.Load("#PLAYER 3\r\n" + std::string(kOneNoteChart));
    rig.options.UserPlay = true;
    rig.Pending(21) = rig.IndexOf(21, 192);
    rig.Player(1).Combo = 3;
    rig.Player(2).Combo = 4;
    AdvancePendingNotes(rig.session, 230);
    EXPECT_EQ(rig.Player(1).Poor, 1); // side 2 counts for player 1
    EXPECT_EQ(rig.Player(1).Combo, 0);
    EXPECT_EQ(rig.Player(2).Combo, 0);
    EXPECT_EQ(rig.Pending(21), -1);
}

} // namespace
} // namespace zeltra
