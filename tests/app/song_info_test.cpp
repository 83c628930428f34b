// The title picture: its name tables, the star gradient, the font choice, and what it draws.

#include "app/difficulty_tag.h"
#include "app/score_texts.h"
#include "app/song_info_text.h"
#include "app/song_info_view.h"
#include "chart/chart.h"
#include "render/rgb_colour.h"
#include "tests/support/screenshot.h"

#include <QFontMetrics>
#include <QImage>

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace zeltra {
namespace {

TEST(SongInfoText, NamesAndStarsFollowTheirTables) {
    struct Table {
        const char* name;
        std::string (*text)(int16_t);
        std::vector<std::pair<int16_t, std::string>> rows;
    };
    const Table tables[] = {
        {"PlayerName",
         PlayerName,
         {{0, "1 Player"},
          {1, "1 Player"},
          {2, "2 Players"},
          {3, "Double"},
          {4, "Battle"},
          {5, "Unknown"},
          {-1, "Unknown"}}},
        {"RankName",
         RankName,
         {{0, "VeryHard"}, {1, "Hard"}, {2, "Normal"}, {3, "Easy"}, {4, "?????"}, {-1, "?????"}}},
        {"LevelStars",
         LevelStars,
         {{0, "☆☆☆☆☆☆"}, {3, "★★★☆☆☆"}, {6, "★★★★★★"}, {8, "★★★★★★★★"}, {-1, "☆☆☆☆☆☆☆"}}},
    };
    for (const Table& table : tables) {
        for (const auto& [value, expected] : table.rows)
            EXPECT_EQ(table.text(value), expected) << table.name << "(" << value << ")";
    }
}

TEST(SongInfoText, GradientStartsOneStepInAndEndsOnTheTargetColour) {
    struct Case {
        int32_t count;
        int32_t from;
        int32_t to;
        std::vector<int32_t> expected;
    };
    const Case cases[] = {
        // The six stars of level 3; 212.5, 127.5 and 42.5 round to the even neighbour.
        {6,
         Rgb(255, 255, 0),
         Rgb(255, 0, 0),
         {Rgb(255, 212, 0), Rgb(255, 170, 0), Rgb(255, 128, 0), Rgb(255, 85, 0), Rgb(255, 42, 0),
          Rgb(255, 0, 0)}},
        // Every channel on its own: steps of 2.5, 5 and 7.5.
        {4,
         Rgb(0, 0, 0),
         Rgb(10, 20, 30),
         {Rgb(2, 5, 8), Rgb(5, 10, 15), Rgb(8, 15, 22), Rgb(10, 20, 30)}},
        {1, Rgb(255, 255, 0), Rgb(255, 0, 0), {Rgb(255, 0, 0)}},
        {0, Rgb(255, 255, 0), Rgb(255, 0, 0), {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(GradientColors(c.count, c.from, c.to), c.expected) << c.count << " characters";
}

TEST(SongInfoView, TitleFontIsTheFirstOfItsFamiliesTheSystemHas) {
    struct Case {
        QStringList available;
        QString expected;
    };
    const Case cases[] = {
        {{"DejaVu Sans", "MS UI Gothic", "Ticago-Fix"}, "Ticago-Fix"},
        {{"ＭＳ Ｐゴシック", "ms ui gothic"}, "MS UI Gothic"},
        {{"ＭＳ Ｐゴシック"}, "ＭＳ Ｐゴシック"},
        {{"DejaVu Sans"}, ""}, // the platform default then serves
    };
    for (const Case& c : cases)
        EXPECT_EQ(TitleFontFamily(c.available), c.expected) << c.available.join(", ").toStdString();
    EXPECT_EQ(TitleFont().pointSize(), 9);
}

constexpr int kWidth = 188;
constexpr int kHeight = 56;

constexpr int32_t kBlack = Rgb(0, 0, 0);
constexpr int32_t kSongBand = Rgb(0, 0, 128);
constexpr int32_t kSongText = Rgb(0, 192, 255);
constexpr int32_t kStyleText = Rgb(0, 255, 255);
constexpr int32_t kStatusBand = Rgb(0, 128, 0);
constexpr int32_t kStatusText = Rgb(0, 255, 0);
const std::vector<int32_t> kStarColours = {Rgb(255, 212, 0), Rgb(255, 170, 0), Rgb(255, 128, 0),
                                           Rgb(255, 85, 0),  Rgb(255, 42, 0),  Rgb(255, 0, 0)};

ChartSummary SmallHeader() {
    ChartSummary header;
    header.Title = "Song";
    header.Artist = "Zel";
    header.Rank = 2;
    header.PlayLevel = 3;
    header.Player = 1;
    return header;
}

int32_t At(const QImage& picture, int x, int y) {
    return PixelToColour(picture.pixel(x, y));
}

// The colours found in rows [top, bottom), and the leftmost column of each.
std::map<int32_t, int> ColoursIn(const QImage& picture, int top, int bottom) {
    std::map<int32_t, int> leftmost;
    for (int y = top; y < bottom; ++y) {
        for (int x = 0; x < picture.width(); ++x) {
            const auto [it, added] = leftmost.emplace(At(picture, x, y), x);
            if (!added && x < it->second)
                it->second = x;
        }
    }
    return leftmost;
}

std::set<int32_t> Keys(const std::map<int32_t, int>& colours) {
    std::set<int32_t> keys;
    for (const auto& [colour, x] : colours)
        keys.insert(colour);
    return keys;
}

// The picture is drawn with the font the program picks on this machine (the platform default
// where none of the title fonts is installed): a machine with other fonts needs a new golden
// picture, which a mismatch leaves beside it as song_info.actual.png.
TEST(SongInfoView, SongInformationMatchesItsGoldenPicture) {
    SongInfoView view;
    view.resize(kWidth, kHeight);
    view.UpdateSongInfo(SmallHeader());
    view.Curtitle("Now Loading...");

    const std::string golden = std::string(ZELTRA_SOURCE_DIR) + "/tests/fixtures/golden/";
    const QImage& actual = view.Picture();
    const QImage expected(QString::fromStdString(golden + "song_info.png"));
    const bool same = !expected.isNull() && actual.size() == expected.size() &&
                      actual == expected.convertToFormat(QImage::Format_RGB32);
    if (!same)
        actual.save(QString::fromStdString(golden + "song_info.actual.png"));
    EXPECT_TRUE(same) << "see " << golden << "song_info.actual.png";
    // What the widget paints is that picture.
    EXPECT_EQ(view.grab().toImage().convertToFormat(QImage::Format_RGB32), actual);
}

TEST(SongInfoView, EachLineHasItsColours) {
    SongInfoView view;
    view.resize(kWidth, kHeight);
    view.UpdateSongInfo(SmallHeader());
    view.Curtitle("Ready.");
    const QImage& picture = view.Picture();
    const int h = QFontMetrics(view.font(), &view).height();
    ASSERT_EQ(picture.size(), QSize(kWidth, kHeight));
    EXPECT_EQ(view.SongLine(), "Zel - Song");

    // Line 1 on its band across the whole width, then the 2-pixel gap.
    EXPECT_EQ(Keys(ColoursIn(picture, 0, h)), (std::set<int32_t>{kSongBand, kSongText}));
    EXPECT_EQ(At(picture, kWidth - 1, 0), kSongBand);
    EXPECT_EQ(At(picture, kWidth - 1, h - 1), kSongBand);
    EXPECT_EQ(Keys(ColoursIn(picture, h, h + 2)), std::set<int32_t>{kBlack});

    // Line 2: "[Normal] " then the six stars, left to right in the gradient's order.
    const std::map<int32_t, int> line2 = ColoursIn(picture, h + 2, 2 * h + 2);
    std::set<int32_t> expected2{kBlack, kSongText};
    expected2.insert(kStarColours.begin(), kStarColours.end());
    EXPECT_EQ(Keys(line2), expected2);
    EXPECT_LT(line2.at(kSongText), line2.at(kStarColours.front()));
    for (size_t i = 1; i < kStarColours.size(); ++i)
        EXPECT_LT(line2.at(kStarColours[i - 1]), line2.at(kStarColours[i])) << "star " << i;

    // Line 3 down to the status band, which lies over whatever reaches into it.
    const int bandTop = kHeight - h;
    EXPECT_EQ(Keys(ColoursIn(picture, 2 * h + 2, std::min(3 * h + 2, bandTop))),
              (std::set<int32_t>{kBlack, kStyleText}));
    EXPECT_EQ(Keys(ColoursIn(picture, bandTop, kHeight)),
              (std::set<int32_t>{kStatusBand, kStatusText}));
}

TEST(SongInfoView, TheBestStandsRightOfThePlayStyleInItsLampsColour) {
    SongInfoView view;
    view.resize(300, kHeight); // room for it all
    view.UpdateSongInfo(SmallHeader());
    BestScore best;
    best.lamp = ClearLamp::FullCombo;
    best.exScore = 181;
    best.totalNotes = 100;
    view.ShowBest(best, "AAA");
    EXPECT_EQ(view.BestText(), "FC  AAA  EX 181  90.5%");
    const QImage& picture = view.Picture();
    const int h = QFontMetrics(view.font(), &view).height();
    const std::map<int32_t, int> line3 = ColoursIn(picture, 2 * h + 2, 3 * h + 2);
    const int32_t lamp = PixelToColour(LampColour(ClearLamp::FullCombo).rgb());
    ASSERT_TRUE(line3.count(lamp));
    EXPECT_GT(line3.at(lamp), line3.at(kStyleText)) << "after \"1 Player\"";

    // Never played, or another chart: the place is clear again.
    // A narrow picture keeps the lamp and what fits after it, in that order.
    SongInfoView narrow;
    narrow.resize(120, kHeight);
    narrow.UpdateSongInfo(SmallHeader());
    narrow.ShowBest(best, "AAA");
    EXPECT_TRUE(narrow.BestText() == "FC  AAA" || narrow.BestText() == "FC")
        << narrow.BestText().toStdString();

    view.ShowBest(std::nullopt, {});
    EXPECT_TRUE(view.BestText().isEmpty());
    EXPECT_EQ(Keys(ColoursIn(picture, 2 * h + 2, 3 * h + 2)),
              (std::set<int32_t>{kBlack, kStyleText}));
    view.ShowBest(best, "AAA");
    view.UpdateSongInfo(SmallHeader());
    EXPECT_TRUE(view.BestText().isEmpty());
}

// A chart's own title picture and difficulty take a column at the right edge; left of it the
// lines are drawn as for a chart without them, the subtitle after the title.
TEST(SongInfoView, TheTitlePictureAndDifficultyStandInAColumnAtTheRight) {
    constexpr int32_t kMagenta = Rgb(255, 0, 255);
    QImage stage(64, 48, QImage::Format_RGB32);
    stage.fill(ColourToPixel(kMagenta));
    ChartDetails details;
    details.SubTitle = "[SP ANOTHER]";
    details.SubArtist = "obj: Y";
    details.Level = Difficulty::Another;
    const int32_t another = PixelToColour(DifficultyColour(Difficulty::Another).rgb());

    SongInfoView plain;
    plain.resize(kWidth, kHeight);
    plain.UpdateSongInfo(SmallHeader());
    plain.Curtitle("Ready.");
    EXPECT_TRUE(plain.toolTip().isEmpty());

    SongInfoView view;
    view.resize(kWidth, kHeight);
    view.UpdateSongInfo(SmallHeader(), details, stage);
    view.Curtitle("Ready.");
    test::KeepScreenshot(view.Picture(), "song_info_details");
    const QImage& picture = view.Picture();
    const int h = QFontMetrics(view.font(), &view).height();
    const int bandTop = kHeight - h;

    // The picture fills the column's height above the status line in its proportions, 4:3.
    const int columnWidth = (bandTop * 4 + 2) / 3;
    const int columnLeft = kWidth - columnWidth;
    EXPECT_EQ(At(picture, kWidth - 1, 0), kMagenta);
    EXPECT_EQ(At(picture, kWidth - 1, bandTop - 1), kMagenta);
    EXPECT_EQ(At(picture, columnLeft - 4, 0), kSongBand) << "the band ends at the column";
    // Its difficulty as a badge at the picture's lower left corner.
    EXPECT_TRUE(ColoursIn(picture, bandTop - h, bandTop).count(another));
    // The subtitle after the title, in its own colour.
    const std::map<int32_t, int> line1 = ColoursIn(picture, 0, h);
    ASSERT_TRUE(line1.count(Rgb(0, 128, 192)));
    EXPECT_GT(line1.at(Rgb(0, 128, 192)), line1.at(kSongText));
    // Lines 2 and 3 and the status line are those of the plain chart, left of the column.
    const QRect left(0, h, columnLeft - 2, kHeight - h);
    EXPECT_EQ(picture.copy(left), plain.Picture().copy(left));
    EXPECT_EQ(picture.copy(0, bandTop, kWidth, h), plain.Picture().copy(0, bandTop, kWidth, h));
    // What does not fit is in the tool tip.
    EXPECT_EQ(view.toolTip(), "Song [SP ANOTHER]\nZel\nobj: Y\nANOTHER  Lv 3");

    // A difficulty without a picture: its tag alone at the top right.
    details.SubTitle.clear();
    view.UpdateSongInfo(SmallHeader(), details);
    EXPECT_EQ(At(picture, kWidth - 2, h / 2), another);
    EXPECT_FALSE(ColoursIn(picture, h, kHeight).count(another));
    // The next chart without them is drawn as before.
    view.UpdateSongInfo(SmallHeader());
    view.Curtitle("Ready.");
    EXPECT_EQ(view.Picture(), plain.Picture());
    EXPECT_TRUE(view.toolTip().isEmpty());
}

TEST(SongInfoView, SongLineIsArtistDashTitleEvenWhenEmpty) {
    struct Case {
        std::string artist;
        std::string title;
        std::string expected;
    };
    const Case cases[] = {
        {"", "Song", " - Song"},
        {"", "", " - "},
        {"アーティスト", "曲", "アーティスト - 曲"},
    };
    SongInfoView view;
    view.resize(kWidth, kHeight);
    for (const Case& c : cases) {
        ChartSummary header = SmallHeader();
        header.Artist = c.artist;
        header.Title = c.title;
        view.UpdateSongInfo(header);
        EXPECT_EQ(view.SongLine(), c.expected);
    }
}

TEST(SongInfoView, StatusLineStaysInItsBandAndLoadingClearsIt) {
    SongInfoView view;
    view.resize(kWidth, kHeight);
    const int bandTop = kHeight - QFontMetrics(view.font(), &view).height();
    view.Curtitle(std::string(300, 'W')); // far wider than the picture
    const QImage& picture = view.Picture();
    EXPECT_EQ(Keys(ColoursIn(picture, 0, bandTop)), std::set<int32_t>{kBlack});
    EXPECT_EQ(Keys(ColoursIn(picture, bandTop, kHeight)),
              (std::set<int32_t>{kStatusBand, kStatusText}));

    view.UpdateSongInfo(SmallHeader());
    EXPECT_EQ(At(view.Picture(), kWidth - 1, kHeight - 1), kBlack);
    view.Curtitle("Ready.");
    EXPECT_EQ(At(view.Picture(), kWidth - 1, kHeight - 1), kStatusBand);
}

TEST(SongInfoView, KeepsItsDrawingWhileHiddenAndWhatFitsOnResize) {
    SongInfoView view;
    view.resize(kWidth, kHeight);
    view.show();
    view.hide(); // as behind the debug box
    view.UpdateSongInfo(SmallHeader());
    view.Curtitle("Ready.");
    const QImage before = view.Picture().copy();

    // A hidden widget learns its new size at the next drawing.
    view.resize(kWidth + 20, kHeight + 30);
    view.Curtitle("Ready.");
    const QImage& after = view.Picture();
    ASSERT_EQ(after.size(), QSize(kWidth + 20, kHeight + 30));
    EXPECT_EQ(after.copy(0, 0, kWidth, kHeight), before);
    EXPECT_EQ(At(after, kWidth + 10, 0), kBlack); // new area
    EXPECT_EQ(At(after, kWidth + 10, kHeight + 29), kStatusBand);
}

} // namespace
} // namespace zeltra
