#pragma once
// The title picture `songInfo` of the main window: artist and title, judge rank and level stars,
// play style, and at its bottom edge the status line. A chart with a title picture (#STAGEFILE)
// or a difficulty shows them in a column at the right edge, above the status line; one without
// them is drawn as before. Its drawing is kept in an image of its own
// size, so what was drawn stays while the picture is hidden or covered. UI thread only.

#include "chart/chart_details.h"
#include "scores/score_types.h"

#include <QFont>
#include <QImage>
#include <QStringList>
#include <QWidget>

#include <optional>
#include <string>

namespace zeltra {

struct ChartSummary;

// The first of "Ticago-Fix", "MS UI Gothic", "ＭＳ Ｐゴシック" that `available` holds; empty when
// it holds none of them, and the platform's default font serves.
QString TitleFontFamily(const QStringList& available);

// The title picture's font: that family (or the platform default) at 9 points, without
// antialiasing so that every text pixel has exactly its colour.
QFont TitleFont();

class SongInfoView final : public QWidget {
    Q_OBJECT

public:
    explicit SongInfoView(QWidget* parent = nullptr);

    // Clears the picture (the status line too) and draws the chart's three lines, the subtitle
    // after the title, and the column of `stage` (its title picture) and its difficulty. The
    // tool tip tells all of it, also what does not fit.
    void UpdateSongInfo(const ChartSummary& header, const ChartDetails& details = {},
                        const QImage& stage = {});
    // The chart's best at the right of the play style's line: its clear lamp in the lamp's
    // colour, then `grade`, the EX score and its rate as far as they fit; nothing for a chart
    // never played.
    void ShowBest(const std::optional<BestScore>& best, const QString& grade);
    // What ShowBest wrote, "FC  AAA  EX 181  90.5%"; empty when nothing.
    const QString& BestText() const { return bestText_; }
    // Clears the picture (the status line too): no chart is shown.
    void ClearSongInfo();

    // The status line, redrawn and shown at once; called for every log line, also during a play.
    void Curtitle(const std::string& text);

    // Artist + " - " + title of the chart last shown; empty when none is.
    const std::string& SongLine() const { return songLine_; }
    // The text the status line shows.
    const std::string& StatusText() const { return statusText_; }

    // What the picture holds, whether or not it is on screen.
    const QImage& Picture() const { return picture_; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    // A resize keeps what fits at the top left and fills the new area black; it also runs lazily
    // before each drawing, because a hidden widget gets its resize event only when shown.
    void FitPicture();
    int TextRight() const { return picture_.width() - columnWidth_; }
    // The title picture and the difficulty tag at the right edge; sets columnWidth_.
    void DrawColumn(QPainter& painter, Difficulty difficulty, const QImage& stage);

    QImage picture_;
    int lineHeight_ = 0;
    std::string songLine_;
    std::string statusText_;
    QString bestText_;
    // The width of the column at the right edge; the lines end where it begins.
    int columnWidth_ = 0;
    // Where the play style's line is and where its text ends.
    int styleLineTop_ = 0;
    int styleLineEnd_ = 0;
};

} // namespace zeltra
