// The result view after a play the user played: its texts beside the best before, what the
// score store is told and what it answers, how it goes away, and that it never holds up the
// play list's next entry.

#include "app/application.h"
#include "app/play_results.h"
#include "app/result_sheet.h"
#include "app/result_view.h"
#include "app/song_info_view.h"
#include "app/title_panel.h"

#include "tests/support/temp_dir.h"
#include "tests/support/wait_for.h"

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <QTest>

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace zeltra {
namespace {

using test::WaitFor;

// Checks the path from a finished play to the result the user sees, in three widening steps. Sheet
// tests call MakeResultSheet on fixed figures and compare its strings. Presenter tests hand a play
// to PlayResultsPresenter, which records it in a fake store, builds the sheet from the store's
// answer and shows it in a ResultView laid over a host widget. Player tests run an Application on
// one-note charts in a temporary folder and read the view, the log and the score database
// afterwards. Both fixtures rely on the order in which their members are declared.
const UiLanguage kEnglish = UiLanguage::English;

// 100 notes: 80 fGreat, 12 Great, 4 Good, 1 Bad, 3 Poor; EX 172 of 200 (86.00%), grade AA.
PlayOutcome APlay() {
    PlayOutcome play;
    play.chart = {"ab12", "cd34"};
    play.header.Genre = "Trance";
    play.header.Title = "Night";
    play.header.Artist = "Someone";
    // In order: fGreat, Great, Good, Bad, Poor, early, late, longest combo and note count; the
    // flag at the end separates CLEAR from FAILED. An fGreat counts 2 and a Great 1 toward the EX
    // score, so 2 * 80 + 12 = 172.
    play.figures = {80, 12, 4, 1, 3, 20, 9, 61, 100, 150000, 1400, true};
    play.gauge[0].fill(90);
    return play;
}

// The best is over 100 notes, as in APlay, so both rates are parts of the same 200 points: an
// exScore of 160 is 80.00%.
BestScore ABest(int32_t exScore, int32_t maxCombo, int32_t fewestMisses, ClearLamp lamp) {
    BestScore best;
    best.exScore = exScore;
    best.maxCombo = maxCombo;
    best.fewestMisses = fewestMisses;
    best.lamp = lamp;
    best.totalNotes = 100;
    best.playCount = 3;
    return best;
}

// Looks a row up by its English label, so the sheet must have been made with kEnglish. The
// reference points into the sheet passed in and is good as long as that sheet.
const ResultRow& Row(const ResultSheet& sheet, int id) {
    const std::string label = ResultText(id, kEnglish);
    for (const ResultRow& row : sheet.figures)
        if (row.label == label)
            return row;
    ADD_FAILURE() << "no row " << label;
    // ADD_FAILURE marks the test as failed but does not leave the function, so some row must still
    // be returned. A static one outlives the call; a plain local would leave the caller with a
    // dangling reference.
    static const ResultRow none;
    return none;
}

TEST(ResultSheet, ShowsTheCountsGradeAndLampOfThePlay) {
    // No RecordOutcome at all means that no store took the play. An outcome with an empty `before`
    // is another case: a store that knows no earlier play.
    const ResultSheet sheet = MakeResultSheet(APlay(), std::nullopt, "", kEnglish);
    EXPECT_EQ(sheet.heading, "RESULT");
    EXPECT_EQ(sheet.chartLine, "[Trance] Night / Someone");
    EXPECT_EQ(sheet.grade, "AA");
    EXPECT_EQ(sheet.lamp, "CLEAR");
    std::vector<std::pair<std::string, std::string>> counts;
    for (const ResultRow& row : sheet.judgements)
        counts.emplace_back(row.label, row.value);
    // Comparing the whole list pins the order and number of the rows too. Other checks reach them
    // by index: 4 is Poor, 5 is Early.
    EXPECT_EQ(counts, (std::vector<std::pair<std::string, std::string>>{{"fGreat", "80"},
                                                                        {"Great", "12"},
                                                                        {"Good", "4"},
                                                                        {"Bad", "1"},
                                                                        {"Poor", "3"},
                                                                        {"Early", "20"},
                                                                        {"Late", "9"}}));
    EXPECT_EQ(Row(sheet, kResultExScore).value, "172");
    EXPECT_EQ(Row(sheet, kResultRate).value, "86.00%");
    EXPECT_EQ(Row(sheet, kResultMaxCombo).value, "61");
    // Bad and Poor both count as misses: 1 + 3.
    EXPECT_EQ(Row(sheet, kResultMissCount).value, "4");
    // No store: nothing to compare with, and no first play to tell of.
    EXPECT_EQ(Row(sheet, kResultExScore).best, "");
    EXPECT_EQ(sheet.newRecord, "");
    EXPECT_EQ(sheet.note, "");
    EXPECT_EQ(sheet.hint, "Click, Esc or Play to close");

    const ResultSheet japanese = MakeResultSheet(APlay(), std::nullopt, "", UiLanguage::Japanese);
    EXPECT_EQ(japanese.heading, "リザルト");
    EXPECT_EQ(japanese.judgements[5].label, "早い");
}

TEST(ResultSheet, LampsAndGradesFollowTheFigures) {
    // Without a Bad or Poor the counts decide the lamp, even with the clear flag off, as in the
    // full combo case. With no Good either it is PERFECT, and with fGreat alone MAX. The last case
    // has one Bad and so gets CLEAR; its EX score is 178 of 202, or 88.1%, just under 8/9.
    const struct {
        const char* name;
        PlayFigures figures;
        std::string lamp, grade;
    } cases[] = {
        {"failed", {10, 0, 0, 0, 90, 0, 0, 5, 100, 0, 0, false}, "FAILED", "F"},
        {"full combo", {50, 30, 20, 0, 0, 0, 0, 100, 100, 0, 0, false}, "FULL COMBO", "B"},
        {"perfect", {90, 10, 0, 0, 0, 0, 0, 100, 100, 0, 0, true}, "PERFECT", "AAA"},
        {"max", {100, 0, 0, 0, 0, 0, 0, 100, 100, 0, 0, true}, "MAX", "AAA"},
        // 8/9 of the max to the note: 178 of 200 is AAA, 177 AA.
        {"AAA line", {78, 22, 0, 1, 0, 0, 0, 50, 101, 0, 0, true}, "CLEAR", "AA"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        PlayOutcome play = APlay();
        play.figures = c.figures;
        const ResultSheet sheet = MakeResultSheet(play, std::nullopt, "", kEnglish);
        EXPECT_EQ(sheet.lamp, c.lamp);
        EXPECT_EQ(sheet.grade, c.grade);
    }
    // Both sides of two borders: 8/9 of 200 is 177.8, so 178 is the first AAA, and 2/9 of 200 is
    // 44.4, so 45 is the first E.
    EXPECT_EQ(GradeOfScore(178, 100), "AAA");
    EXPECT_EQ(GradeOfScore(177, 100), "AA");
    EXPECT_EQ(GradeOfScore(45, 100), "E");
    EXPECT_EQ(GradeOfScore(44, 100), "F");
}

TEST(ResultSheet, EachFigureStandsBesideTheBestBefore) {
    // Differences are this play minus the best. For the better play: 172 - 160 = 12, 86% - 80% =
    // 6.00%, 61 - 70 = -9 and 4 - 9 = -5. A negative one is written with U+2212, not with the
    // hyphen. NEW RECORD goes with the EX score here: it shows although the combo fell, and is
    // missing in the worse play although the combo rose by 21.
    const struct {
        const char* name;
        std::optional<BestScore> before;
        std::string newRecord, note;
        // EX score, rate, max combo, miss count: best, difference, trend.
        std::string exBest, exDifference, rateDifference, comboDifference, missDifference;
        Trend exTrend, missTrend;
        std::string lampBest;
    } cases[] = {
        {"first play", std::nullopt, "", "First play of this chart in this mode", "", "", "", "",
         "", Trend::None, Trend::None, ""},
        {"a better play", ABest(160, 70, 9, ClearLamp::Failed), "NEW RECORD", "", "160", "+12",
         "+6.00%", "\u22129", "\u22125", Trend::Better, Trend::Better, "FAILED"},
        {"a worse play", ABest(180, 40, 2, ClearLamp::FullCombo), "", "", "180", "\u22128",
         "\u22124.00%", "+21", "+2", Trend::Worse, Trend::Worse, "FULL COMBO"},
        {"the same score", ABest(172, 61, 4, ClearLamp::Clear), "", "", "172", "±0", "±0.00%", "±0",
         "±0", Trend::None, Trend::None, "CLEAR"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The outcome is passed in every case, so an empty `before` reads as a first play and
        // brings the note, but no best column.
        RecordOutcome kept;
        kept.before = c.before;
        const ResultSheet sheet = MakeResultSheet(APlay(), kept, "", kEnglish);
        EXPECT_EQ(sheet.newRecord, c.newRecord);
        EXPECT_EQ(sheet.note, c.note);
        EXPECT_EQ(sheet.bestHeading, c.before ? "Best" : "");
        EXPECT_EQ(Row(sheet, kResultExScore).best, c.exBest);
        EXPECT_EQ(Row(sheet, kResultExScore).difference, c.exDifference);
        EXPECT_EQ(Row(sheet, kResultExScore).trend, c.exTrend);
        EXPECT_EQ(Row(sheet, kResultRate).difference, c.rateDifference);
        EXPECT_EQ(Row(sheet, kResultMaxCombo).difference, c.comboDifference);
        // Fewer misses are the better way.
        EXPECT_EQ(Row(sheet, kResultMissCount).difference, c.missDifference);
        EXPECT_EQ(Row(sheet, kResultMissCount).trend, c.missTrend);
        EXPECT_EQ(Row(sheet, kResultLamp).best, c.lampBest);
    }
}

// A store that answers with `answer` (its `before` as the best kept so far).
class FakeStore final : public ScoreStore {
public:
    RecordOutcome Record(const ChartIdentity& chart, const PlayMode& mode, const PlayFigures& play,
                         int64_t now) override {
        // Keeps the arguments for the test to look at. Recording does not change `answer`, so a
        // second play meets the same best and the same error until the test sets others.
        records.push_back({chart, mode, play, now});
        return answer;
    }
    std::optional<BestScore> Best(const ChartIdentity&, const PlayMode&) override {
        return answer.before;
    }
    struct Call {
        ChartIdentity chart;
        PlayMode mode;
        PlayFigures play;
        int64_t now;
    };
    std::vector<Call> records;
    RecordOutcome answer;
};

struct PresenterRig : ::testing::Test {
    PresenterRig() {
        host.resize(320, 240);
        log.AddSink(&sink);
        presenter.SetStore(&store);
    }
    QWidget host;
    Log log;
    CollectingLogSink sink;
    // The view is a member and also a child widget of `host`. Members are destroyed in reverse
    // order, so the view leaves its parent first. With `host` declared after it, the parent's
    // destructor would delete an object that was not made with new.
    ResultView view{&host};
    FakeStore store;
    // The clock is a fixed one, so the time that reaches the store can be compared exactly. Log
    // and view are handed to the constructor and therefore stand above.
    PlayResultsPresenter presenter{log, view, kEnglish, [] { return int64_t{1700000000}; }};
};

TEST_F(PresenterRig, APlayGoesToTheStoreAndItsResultCoversTheHost) {
    // Qt sends a resize event at once only to a visible widget; a hidden one gets it when it is
    // shown. The resize below is checked with no event loop in between, so the host must be
    // showing.
    host.show();
    PlayOutcome play = APlay();
    play.mode.longNoteMode = kLongNoteModeCn;
    // 150 lies below the play's 172, which makes the play a new record.
    store.answer.before = ABest(150, 10, 20, ClearLamp::Failed);
    presenter.Finished(play);
    ASSERT_EQ(store.records.size(), 1u);
    EXPECT_EQ(store.records[0].chart, play.chart);
    EXPECT_EQ(store.records[0].mode, play.mode);
    EXPECT_EQ(store.records[0].play.ExScore(), 172);
    EXPECT_EQ(store.records[0].now, 1700000000);
    EXPECT_TRUE(view.Showing());
    EXPECT_EQ(view.Sheet().newRecord, "NEW RECORD");
    // A child's geometry is in its parent's coordinates, so being equal to the host's rect means
    // covering it from corner to corner.
    EXPECT_EQ(view.geometry(), host.rect());
    // It follows the host's size.
    host.resize(500, 400);
    EXPECT_EQ(view.geometry(), host.rect());
}

TEST_F(PresenterRig, ADatabaseErrorIsToldOnceAndLoggedEachTime) {
    host.show();
    // The failure travels inside the outcome: Record still returns normally.
    store.answer.error = "disk full";
    presenter.Finished(APlay());
    const std::string told = "This play is not kept in the score database: disk full";
    EXPECT_EQ(view.Sheet().error, told);
    EXPECT_EQ(view.Sheet().note, "") << "a play that was not kept is no first play";
    // The store fails in the same way again. The sheet now stays silent because the user has been
    // told, while the log gets the line a second time, hence the count of 2.
    presenter.Finished(APlay());
    EXPECT_EQ(view.Sheet().error, "");
    EXPECT_EQ(std::count(sink.lines.begin(), sink.lines.end(), told), 2);

    // A store that could not be opened is told with the next result, once.
    presenter.SetStore(nullptr);
    // The line is in the log at once, without a play, while the sheet has to wait for the next
    // result. Having shown the earlier store error does not hold this one back.
    presenter.StoreUnusable("file is not a database");
    const std::string broken =
        "The score database cannot be used, so no scores are kept: file is not a database";
    EXPECT_EQ(sink.lines.back(), broken);
    presenter.Finished(APlay());
    EXPECT_EQ(view.Sheet().error, broken);
    presenter.Finished(APlay());
    EXPECT_EQ(view.Sheet().error, "");
}

TEST_F(PresenterRig, AClickEscOrTheNextPlayDismissesIt) {
    host.show();
    const struct {
        const char* name;
        std::function<void(PresenterRig&)> dismiss;
    } cases[] = {
        {"click", [](PresenterRig& r) { QTest::mouseClick(&r.view, Qt::LeftButton); }},
        {"Esc", [](PresenterRig& r) { EXPECT_TRUE(r.presenter.KeyDown(27)); }},
        {"the next play", [](PresenterRig& r) { r.presenter.Started(); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The dismissal in the turn before hid the view, so each way of closing starts from a new
        // result.
        presenter.Finished(APlay());
        ASSERT_TRUE(view.Showing());
        // Other keys go on to the key commands.
        EXPECT_FALSE(presenter.KeyDown(113));
        EXPECT_TRUE(view.Showing());
        c.dismiss(*this);
        EXPECT_FALSE(view.Showing());
    }
    // Esc without the view is no key of its.
    EXPECT_FALSE(presenter.KeyDown(27));
}

TEST_F(PresenterRig, ItMovesWithTheFrameToTheFullScreenViewAndBack) {
    host.show();
    QWidget other;
    other.resize(640, 480);
    other.show();
    presenter.Finished(APlay());
    view.SetHost(&other);
    EXPECT_TRUE(view.Showing());
    EXPECT_EQ(view.parentWidget(), &other);
    EXPECT_EQ(view.geometry(), other.rect());
    // `other` is local and is destroyed before the fixture's members. A widget deletes the
    // children it still has, and the view is a member not made with new, so it must be back under
    // `host` before the test ends.
    view.SetHost(&host);
    EXPECT_TRUE(view.Showing());
    EXPECT_EQ(view.geometry(), host.rect());
}

TEST(ResultView, PaintsTheSheetAtAnySize) {
    RecordOutcome kept;
    kept.before = ABest(150, 40, 9, ClearLamp::Failed);
    const ResultSheet sheet = MakeResultSheet(APlay(), kept, "", kEnglish);
    for (const QSize size : {QSize(256, 256), QSize(640, 480), QSize(1920, 1080)}) {
        SCOPED_TRACE(size.width());
        QImage image(size, QImage::Format_RGB32);
        image.fill(Qt::black);
        QPainter painter(&image);
        PaintResultSheet(painter, sheet, size);
        painter.end();
        // Something drawn in the middle of the plan, and the whole image covered.
        int lit = 0;
        // Looks at every fourth pixel in both directions and counts those with a grey value above
        // 100. At 256 x 256 that is 64 * 64 = 4096 samples, of which more than 20 must be lit.
        for (int y = 0; y < size.height(); y += 4)
            for (int x = 0; x < size.width(); x += 4)
                lit += qGray(image.pixel(x, y)) > 100 ? 1 : 0;
        EXPECT_GT(lit, 20);
        // The image was filled with opaque black, so any other value in the corner was painted
        // there.
        EXPECT_NE(image.pixel(0, 0), 0xFF000000u) << "the background covers the frame";
    }
}

// The player itself: a user play ends in the result view, and a play list that moves on after
// a pause plays its next entry through it.
struct PlayedRig : ::testing::Test {
    // The play runs inside the play timer's handler: what the view does while it plays is seen
    // from the play's own log lines.
    struct PlayProbe final : LogSink {
        explicit PlayProbe(Application& app) : app(app) {}
        void AppendLine(const std::string& line) override {
            // The log line serves as the signal that a play has begun. It must match exactly, with
            // its two leading spaces; after a change of wording both lists would stay empty.
            if (line != "  playloop start")
                return;
            plays.push_back(app.Session().chart.header.ChartPath);
            shownDuringPlay.push_back(app.Results().Showing());
        }
        Application& app;
        std::vector<std::string> plays;
        std::vector<bool> shownDuringPlay;
    };

    PlayedRig() {
        app.Session().ports.log.AddSink(&probe);
        app.Session().options.DontWait = true;
        app.Session().options.UserPlay = true;
        app.Session().options.PlayKeySound = false;
    }
    // `probe` is declared after `app` and so destroyed before it. Left in the log, it would be a
    // dangling sink while the application shuts down.
    ~PlayedRig() override { app.Session().ports.log.RemoveSink(&probe); }
    // A request still pending counts as busy, so the gap between asking for a play and its start
    // does not pass for the end.
    bool Idle() { return !app.PlayRequestPending() && !app.Session().flags.Playing; }

    static StartOptions In(const std::filesystem::path& folder) {
        StartOptions start;
        start.dataFolder = folder;
        return start;
    }

    // The folder is declared first and so outlives the application, whose score database lies in
    // it.
    test::TempDir dir;
    Application app{In(dir.path())};
    PlayProbe probe{app};
};

TEST_F(PlayedRig, TheViewWaitsWithTheListAndGoesWhenTheNextEntryPlays) {
    app.Session().options.NextAfter = 1;
    // At 3000 beats a minute a measure of four beats lasts 80 ms. The one note stands at the start
    // of measure 1, so it comes 80 ms into the chart.
    const std::string first = dir.Write("first.bms", "#BPM 3000\r\n#00111:01\r\n");
    const std::string second = dir.Write("second.bms", "#BPM 3000\r\n#00111:01\r\n");
    app.Start(first + " " + second);
    ASSERT_TRUE(WaitFor([&] { return app.Controller().WaitingForNext(); }));
    EXPECT_TRUE(app.Results().Showing());
    EXPECT_EQ(app.Results().parentWidget(), app.Window().drawingArea);
    EXPECT_EQ(app.Results().Sheet().judgements[4].value, "1") << "the one note, missed";
    // The application's sheet is in the user's language, so the expected lamp is looked up and not
    // written out.
    EXPECT_EQ(app.Results().Sheet().lamp, ResultText(kResultLampFailed, UserUiLanguage()));

    // After the pause the next entry starts, and the view goes with its start.
    ASSERT_TRUE(WaitFor([&] { return probe.plays.size() == 2 && Idle(); }));
    EXPECT_EQ(app.Session().chart.header.ChartPath, second);
    EXPECT_EQ(probe.plays, (std::vector<std::string>{first, second}));
    EXPECT_EQ(probe.shownDuringPlay, (std::vector<bool>{false, false}));
    EXPECT_TRUE(app.Results().Showing()) << "the second play's own result";
}

TEST_F(PlayedRig, AKeptPlayShowsInTheSongInformationAndThePlayList) {
    const std::string chart = dir.Write("kept.bms", "#BPM 3000\r\n#00111:01\r\n");
    app.Start(chart);
    ASSERT_TRUE(WaitFor([&] { return app.Results().Showing() && Idle(); }));
    // The one note was missed: no EX points out of 2, grade F.
    EXPECT_EQ(app.Window().titlePanel->songInfo->BestText(), "FAILED  F  EX 0  0.0%");
    const auto& listed = app.ListWindow().ScoreOf(chart);
    ASSERT_TRUE(listed.has_value()) << "known by its path since its load";
    EXPECT_EQ(listed->lamp, ClearLamp::Failed);
    EXPECT_EQ(listed->playCount, 1);

    // The chart tool's way in: the database file itself, read-only.
    ScoreDatabase reader(dir.path() / kScoreDatabaseName, ScoreDatabase::Access::ReadOnly);
    // The database is asked by the SHA-256 of the chart file, not by its path.
    const auto rows = reader.BestOfChart(app.Session().chart.FileDigest.Sha256);
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].best.totalNotes, 1);
}

TEST_F(PlayedRig, ADemoPlayShowsNoResult) {
    // The rig has UserPlay on as well; with both set, no result appears.
    app.Session().options.DEMOMode = true;
    app.Start(dir.Write("demo.bms", "#BPM 3000\r\n#00111:01\r\n"));
    // The fGreat shows that the note was played, so the missing view is not just a play that did
    // not happen.
    ASSERT_TRUE(WaitFor([&] { return app.Session().scores[0].FGreat == 1 && Idle(); }));
    EXPECT_FALSE(app.Results().Showing());
}

} // namespace
} // namespace zeltra
