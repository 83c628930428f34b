#include "app/song_info_view.h"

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

void SongInfoView::UpdateSongInfo(const ChartSummary& header) {
    songLine_ = header.Artist + " - " + header.Title;
    statusText_.clear();
    FitPicture();
    if (picture_.isNull())
        return;
    picture_.fill(kCleared);
    {
        QPainter painter(&picture_);
        PreparePainter(painter, font());
        painter.fillRect(QRect(0, 0, picture_.width(), lineHeight_), Colour(kSongBand));
        Printer printer(painter, lineHeight_);
        printer.SetColour(kSongText);
        printer.Print(QString::fromStdString(songLine_));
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
    painter.fillRect(QRect(left, styleLineTop_, std::max(0, picture_.width() - left), lineHeight_),
                     QColor::fromRgba(kCleared));
    if (best && best->lamp != ClearLamp::NoPlay) {
        const QFontMetrics metrics(font());
        const int room = picture_.width() - 2 - left;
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
        const int x = std::max(left, picture_.width() - 2 - metrics.horizontalAdvance(bestText_));
        const int baseline = styleLineTop_ + metrics.ascent();
        painter.setClipRect(QRect(left, styleLineTop_, picture_.width() - left, lineHeight_));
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
