#include "app/song_info_view.h"

#include "app/difficulty_tag.h"
#include "app/header_picture.h"
#include "app/score_texts.h"
#include "app/song_info_text.h"
#include "chart/chart.h"
#include "render/rgb_colour.h"

#include <QEvent>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QPaintEvent>
#include <QPainter>

#include <algorithm>
#include <cstdint>
#include <vector>

namespace zeltra {
namespace {

constexpr int32_t kSongBand = Rgb(0, 0, 128);
constexpr int32_t kSongText = Rgb(0, 192, 255);
constexpr int32_t kStarsFrom = Rgb(255, 255, 0);
constexpr int32_t kStarsTo = Rgb(255, 0, 0);
constexpr int32_t kStyleText = Rgb(0, 255, 255);
constexpr int32_t kStatusBand = Rgb(0, 128, 0);
constexpr int32_t kStatusText = Rgb(0, 255, 0);
constexpr int32_t kSubTitleText = Rgb(0, 128, 192);
constexpr QRgb kCleared = 0xFF000000;

QColor Colour(int32_t colour) {
    return QColor::fromRgb(ColourToPixel(colour));
}

// The header keeps 32-bit values; the names take 16-bit ones. Saturating keeps a huge level a
// long row of stars instead of wrapping it into another name.
int16_t Narrow(int32_t value) {
    return static_cast<int16_t>(std::clamp<int32_t>(value, INT16_MIN, INT16_MAX));
}

// Printing on a picture: each print continues where the last one ended, a line break returns to
// the left edge one text height further down.
class Printer {
public:
    Printer(QPainter& painter, int lineHeight)
        : painter_(painter), metrics_(painter.fontMetrics()), lineHeight_(lineHeight) {}

    void MoveTo(int x, int y) {
        x_ = x;
        y_ = y;
    }
    void MoveDown(int pixels) { y_ += pixels; }
    void SetColour(int32_t colour) { painter_.setPen(Colour(colour)); }
    void Print(const QString& text) {
        painter_.drawText(QPoint(x_, y_ + metrics_.ascent()), text);
        x_ += metrics_.horizontalAdvance(text);
    }
    void EndLine() {
        x_ = 0;
        y_ += lineHeight_;
    }
    bool PastRightEdge() const { return x_ >= painter_.device()->width(); }
    int X() const { return x_; }
    int Y() const { return y_; }

private:
    QPainter& painter_;
    QFontMetrics metrics_;
    int lineHeight_;
    int x_ = 0;
    int y_ = 0;
};

// One character at a time, each in its colour of the gradient; then the line ends.
void PrintGradient(Printer& printer, const std::string& text, int32_t from, int32_t to) {
    const QList<uint> characters = QString::fromStdString(text).toUcs4();
    const std::vector<int32_t> colours =
        GradientColors(static_cast<int32_t>(characters.size()), from, to);
    // Characters past the right edge would not show: a huge level costs no more than a small one.
    for (size_t i = 0; i < colours.size() && !printer.PastRightEdge(); ++i) {
        printer.SetColour(colours[i]);
        const char32_t character = characters[static_cast<qsizetype>(i)];
        printer.Print(QString::fromUcs4(&character, 1));
    }
    printer.EndLine();
}

void PreparePainter(QPainter& painter, const QFont& font) {
    painter.setRenderHint(QPainter::TextAntialiasing, false);
    painter.setFont(font);
}

// Every line of the chart's own texts, also those the picture has no room for; empty for a
// chart without details.
QString DetailsToolTip(const ChartSummary& header, const ChartDetails& details) {
    if (details.SubTitle.empty() && details.SubArtist.empty() &&
        details.Level == Difficulty::Unknown)
        return {};
    QStringList lines;
    lines << QString::fromStdString(header.Title +
                                    (details.SubTitle.empty() ? "" : " " + details.SubTitle));
    lines << QString::fromStdString(header.Artist);
    if (!details.SubArtist.empty())
        lines << QString::fromStdString(details.SubArtist);
    QString level = QStringLiteral("Lv %1").arg(header.PlayLevel);
    if (details.Level != Difficulty::Unknown)
        level = DifficultyTagText(details.Level) + QStringLiteral("  ") + level;
    lines << level;
    return lines.join('\n');
}

} // namespace

QString TitleFontFamily(const QStringList& available) {
    for (const QString& family : {QStringLiteral("Ticago-Fix"), QStringLiteral("MS UI Gothic"),
                                  QStringLiteral("ＭＳ Ｐゴシック")}) {
        if (available.contains(family, Qt::CaseInsensitive))
            return family;
    }
    return {};
}

QFont TitleFont() {
    QFont font = QGuiApplication::font();
    // Asking for a missing family would let the font matcher pick some look-alike; the platform
    // default is the chosen fallback instead.
    const QString family = TitleFontFamily(QFontDatabase::families());
    if (!family.isEmpty())
        font.setFamilies({family});
    font.setPointSize(9);
    font.setStyleStrategy(QFont::NoAntialias);
    return font;
}

SongInfoView::SongInfoView(QWidget* parent) : QWidget(parent) {
    // Every pixel comes from the picture: nothing to clear first.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setFont(TitleFont());
    lineHeight_ = QFontMetrics(font(), this).height();
}

void SongInfoView::UpdateSongInfo(const ChartSummary& header, const ChartDetails& details,
                                  const QImage& stage) {
    songLine_ = header.Artist + " - " + header.Title;
    statusText_.clear();
    setToolTip(DetailsToolTip(header, details));
    FitPicture();
    columnWidth_ = 0;
    if (picture_.isNull())
        return;
    picture_.fill(kCleared);
    {
        QPainter painter(&picture_);
        PreparePainter(painter, font());
        DrawColumn(painter, details.Level, stage);
        if (columnWidth_ > 0)
            painter.setClipRect(QRect(0, 0, TextRight(), picture_.height()));
        painter.fillRect(QRect(0, 0, TextRight(), lineHeight_), Colour(kSongBand));
        Printer printer(painter, lineHeight_);
        printer.SetColour(kSongText);
        printer.Print(QString::fromStdString(songLine_));
        if (!details.SubTitle.empty()) {
            printer.SetColour(kSubTitleText);
            printer.Print(QString::fromStdString(" " + details.SubTitle));
            printer.SetColour(kSongText);
        }
        printer.EndLine();
        printer.MoveDown(2);
        printer.Print(QString::fromStdString("[" + RankName(Narrow(header.Rank)) + "] "));
        PrintGradient(printer, LevelStars(Narrow(header.PlayLevel)), kStarsFrom, kStarsTo);
        printer.SetColour(kStyleText);
        styleLineTop_ = printer.Y();
        printer.Print(QString::fromStdString(PlayerName(Narrow(header.Player))));
        styleLineEnd_ = printer.X();
        printer.EndLine();
    }
    bestText_.clear();
    update();
}

void SongInfoView::ShowBest(const std::optional<BestScore>& best, const QString& grade) {
    FitPicture();
    bestText_.clear();
    if (picture_.isNull() || songLine_.empty())
        return;
    const int left = styleLineEnd_ + 8;
    QPainter painter(&picture_);
    PreparePainter(painter, font());
    painter.fillRect(QRect(left, styleLineTop_, std::max(0, TextRight() - left), lineHeight_),
                     QColor::fromRgba(kCleared));
    if (best && best->lamp != ClearLamp::NoPlay) {
        const QFontMetrics metrics(font());
        const int room = TextRight() - 2 - left;
        // The lamp, then as much as fits of the grade, the EX score and its rate.
        const QString lamp = LampShortText(best->lamp);
        QString figures;
        for (const QString& piece :
             {grade, QStringLiteral("EX %1").arg(best->exScore), ShortRateText(*best)}) {
            if (piece.isEmpty())
                continue;
            const QString longer = figures + QStringLiteral("  ") + piece;
            if (metrics.horizontalAdvance(lamp + longer) > room)
                break;
            figures = longer;
        }
        bestText_ = lamp + figures;
        const int x = std::max(left, TextRight() - 2 - metrics.horizontalAdvance(bestText_));
        const int baseline = styleLineTop_ + metrics.ascent();
        painter.setClipRect(QRect(left, styleLineTop_, TextRight() - left, lineHeight_));
        painter.setPen(LampColour(best->lamp));
        painter.drawText(QPoint(x, baseline), lamp);
        painter.setPen(Colour(kStyleText));
        painter.drawText(QPoint(x + metrics.horizontalAdvance(lamp), baseline), figures);
    }
    painter.end();
    update();
}

void SongInfoView::ClearSongInfo() {
    songLine_.clear();
    statusText_.clear();
    columnWidth_ = 0;
    setToolTip(QString());
    FitPicture();
    if (picture_.isNull())
        return;
    picture_.fill(kCleared);
    update();
}

void SongInfoView::Curtitle(const std::string& text) {
    statusText_ = text;
    FitPicture();
    if (picture_.isNull())
        return;
    const QRect band(0, picture_.height() - lineHeight_, picture_.width(), lineHeight_);
    {
        QPainter painter(&picture_);
        PreparePainter(painter, font());
        painter.fillRect(band, Colour(kStatusBand));
        Printer printer(painter, lineHeight_);
        printer.MoveTo(0, band.top());
        printer.SetColour(kStatusText);
        // Text past the right edge is simply cut off by the picture's bounds.
        printer.Print(QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())));
    }
    // A load or a play keeps the event loop busy: show the band now, not at the next repaint.
    repaint(band);
}

void SongInfoView::DrawColumn(QPainter& painter, Difficulty difficulty, const QImage& stage) {
    const QString tag = DifficultyTagText(difficulty);
    // Above the status line, at most a third of the width.
    const QRect box(picture_.width() * 2 / 3, 0, picture_.width() - picture_.width() * 2 / 3,
                    std::max(0, picture_.height() - lineHeight_));
    if (!stage.isNull() && !box.isEmpty()) {
        QRect target = FittedRect(stage.size(), box);
        target.moveRight(box.right());
        painter.drawImage(target.topLeft(), stage.scaled(target.size(), Qt::IgnoreAspectRatio,
                                                         Qt::SmoothTransformation));
        columnWidth_ = target.width() + 2;
        // The tag as a badge over the picture's lower left corner; its initial alone when the
        // name would cover the picture's width.
        const QString badge = DifficultyTagWidth(painter, tag) <= target.width() * 3 / 4
                                  ? tag
                                  : DifficultyTagText(difficulty, true);
        if (!badge.isEmpty())
            DrawDifficultyTag(painter,
                              QRect(target.left(), target.bottom() + 1 - lineHeight_,
                                    target.width(), lineHeight_),
                              difficulty, badge);
    } else if (!tag.isEmpty()) {
        const int width = DifficultyTagWidth(painter, tag);
        DrawDifficultyTag(painter, QRect(picture_.width() - width, 0, width, lineHeight_),
                          difficulty, tag);
        columnWidth_ = width + 2;
    }
}

void SongInfoView::paintEvent(QPaintEvent* event) {
    FitPicture();
    QPainter painter(this);
    painter.drawImage(event->rect(), picture_, event->rect());
}

void SongInfoView::resizeEvent(QResizeEvent* event) {
    FitPicture();
    QWidget::resizeEvent(event);
}

void SongInfoView::changeEvent(QEvent* event) {
    if (event->type() == QEvent::FontChange)
        lineHeight_ = QFontMetrics(font(), this).height();
    QWidget::changeEvent(event);
}

void SongInfoView::FitPicture() {
    if (picture_.size() == size())
        return;
    QImage fitted(size(), QImage::Format_RGB32);
    if (!fitted.isNull()) {
        // The widget's resolution, so that 9 points on the picture are 9 points on screen.
        fitted.setDotsPerMeterX(qRound(logicalDpiX() / 0.0254));
        fitted.setDotsPerMeterY(qRound(logicalDpiY() / 0.0254));
        fitted.fill(kCleared);
        if (!picture_.isNull()) {
            QPainter painter(&fitted);
            painter.drawImage(0, 0, picture_);
        }
    }
    picture_ = std::move(fitted);
}

} // namespace zeltra
