// Loads the real-world charts kept beside the project, when that folder is there.

#include "chart/chart_summary_reader.h"

#include "tests/support/chart_fixture.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace zeltra {
namespace {

// ZELTRA_SOURCE_DIR must be a quoted string literal, because it is joined here to the literal
// beside it. The folder lies next to the source tree rather than in it, so the tests skip when it
// is absent.
const std::filesystem::path kChartsDir = ZELTRA_SOURCE_DIR "/../shared/charts";

// One row per chart. titlePart has to occur somewhere in the decoded title, while the three
// numbers must match the header exactly.
struct Expected {
    const char* file;
    const char* titlePart;
    int32_t player;
    float bpm;
    int32_t total;
};

const Expected kCharts[] = {
    {"ang-invisible.bms", "invisible note test", 1, 180, 200},
    {"bk-grsl_7a.bme", "Greensleeves", 1, 90, 321},
    {"bk-moonscape_dpa.bme", "Moonscape", 3, 138, 383},
    {"bk-mtm_7a.bme", "Maple Town Memories", 1, 110.33f, 370},
    {"cell-destined_marionette.bme", "Destined Marionette", 1, 186, 320},
    {"ff-carnation_pianist.bms", "carnation", 3, 160, 579},
    {"ff-passionflower_5a.bms", "passion flower", 1, 128, 427},
    {"kd-ld2013_a.bms", "L.D.2013", 1, 160, 537},
    {"kz-elegante_01ondo_normal.bme", "愛花音頭", 1, 133, 380},
    {"kz-elegante_dp_beginner.bme", "elegante", 3, 133, 380},
    {"mx-j219_7key.bms", "J219", 1, 147, 218},
    {"py-jowha_7n.bme", "[7key Normal]", 1, 150, 200},
    {"py-moontide_5.bms", "moontide", 1, 140, 280},
    {"snu-conflict_normal.bme", "conflict", 1, 160, 250},
};

TEST(RealCharts, EveryChartCompiles) {
    if (!std::filesystem::is_directory(kChartsDir))
        GTEST_SKIP() << "no real charts at " << kChartsDir;
    for (const Expected& e : kCharts) {
        const std::string path = (kChartsDir / e.file).string();
        test::LoadedChart t;
        // An ASSERT, because the chart is dereferenced on the next line. The file name is streamed
        // by hand since SCOPED_TRACE is not yet in force.
        ASSERT_EQ(t.Load(path), 1) << e.file;
        const Chart& chart = *t.chart;
        SCOPED_TRACE(e.file);
        EXPECT_NE(chart.header.Title.find(e.titlePart), std::string::npos) << chart.header.Title;
        EXPECT_EQ(chart.header.Player, e.player);
        // This is an exact float comparison, so a tempo with decimals needs the f suffix in the
        // table: 110.33f is the nearest float, while the double 110.33 is a different number.
        EXPECT_EQ(chart.header.Bpm, e.bpm);
        EXPECT_EQ(chart.header.Total, e.total);
        EXPECT_GT(chart.TotalNotes[0], 0);
        // Rows with player 3 must also have notes on the second side, index 1.
        if (e.player == 3) {
            EXPECT_EQ(chart.HasNotes[1], kTrue);
        }
        EXPECT_GT(chart.header.LengthMs, 1000);
        EXPECT_LT(chart.header.LengthMs, 600000);
        // Neighbours are compared from index 1, and equal positions pass, as in a chord. ASSERT
        // stops at the first pair out of order instead of reporting one failure per object.
        for (int32_t k = 1; k < chart.ObjectCount(); ++k)
            ASSERT_LE(chart.Objects[k - 1].Position, chart.Objects[k].Position) << k;

        // The quick summary agrees with the compiled header.
        ChartSummary summary;
        // The summary is read from the path again and takes nothing from the loaded chart, so the
        // comparisons below set two separate reads against each other.
        ASSERT_TRUE(loadBMS(path, summary));
        EXPECT_EQ(summary.Title, chart.header.Title);
        EXPECT_EQ(summary.Bpm, chart.header.Bpm);
        EXPECT_GT(summary.LengthMs, 0);
    }
}

TEST(RealCharts, KoreanChartDecodesAsCp949) {
    const auto path = kChartsDir / "py-jowha_7n.bme";
    if (!std::filesystem::exists(path))
        GTEST_SKIP() << "no real charts at " << kChartsDir;
    test::LoadedChart t;
    ASSERT_EQ(t.Load(path.string()), 1);
    // Its title is written in Hanja (jo-hwa); read as Shift-JIS it would be mojibake.
    EXPECT_EQ(t.chart->header.Title, "凋花 [7key Normal]");
}

} // namespace
} // namespace zeltra
