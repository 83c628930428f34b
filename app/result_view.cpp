/*
 * Paints a result sheet over the host widget and hides it again on a mouse press. The layout is
 * written for a fixed plan of 640 by 480 units, which PaintResultSheet scales and centres in the
 * real size, so the panel functions work in plan coordinates throughout. Each panel function gets
 * its rectangle, draws its frame first and then sets its own pens, brushes and fonts. The view
 * keeps a copy of the sheet, so it can repaint whenever Qt asks.
 */
#include "app/result_view.h"

#include <QEvent>
#include <QLinearGradient>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>

namespace zeltra {

namespace {

// The rectangles in PaintResultSheet and the offsets in the panel functions are measured in these
// units; changing the plan size means laying them out again.
constexpr double kPlanWidth = 640;
constexpr double kPlanHeight = 480;

QString Q(const std::string& text) {
    return QString::fromStdString(text);
}

// Sets both size and weight, so whatever font the painter held before passes on only its family
// and other traits. Sizes are plan units, cut to whole pixels and kept at 1 or more because Qt
// rejects a pixel size of 0.
QFont Font(const QFont& base, double pixels, bool bold = false) {
    QFont font = base;
    font.setPixelSize(std::max(1, static_cast<int>(pixels)));
    font.setBold(bold);
    return font;
}

QColor LampColour(ClearLamp lamp) {
    switch (lamp) {
    case ClearLamp::Clear:
        return QColor(90, 220, 140);
    case ClearLamp::FullCombo:
        return QColor(120, 200, 255);
    case ClearLamp::Perfect:
        return QColor(255, 210, 90);
    case ClearLamp::Max:
        return QColor(255, 240, 160);
    // NoPlay shares the red of a failed play.
    case ClearLamp::NoPlay:
    case ClearLamp::Failed:
        break;
    }
    return QColor(235, 90, 90);
}

QColor TrendColour(Trend trend) {
    switch (trend) {
    case Trend::Better:
        return QColor(110, 230, 140);
    case Trend::Worse:
        return QColor(240, 110, 110);
    case Trend::None:
        break;
    }
    return QColor(170, 175, 190);
}

const QColor kText(235, 238, 245);
const QColor kDim(150, 156, 172);
const QColor kPanel(255, 255, 255, 18);

// Leaves its pen and brush set on the painter, so callers choose their own before drawing on.
void Panel(QPainter& p, const QRectF& r) {
    p.setPen(QPen(QColor(255, 255, 255, 40), 1));
    p.setBrush(kPanel);
    p.drawRoundedRect(r, 6, 6);
}

void GradeBox(QPainter& p, const ResultSheet& s, const QRectF& r) {
    Panel(p, r);
    const QFont base = p.font();
    p.setPen(kText);
    p.setFont(Font(base, 74, true));
    p.drawText(QRectF(r.left(), r.top() + 4, r.width(), 90), Qt::AlignCenter, Q(s.grade));
    p.setPen(LampColour(s.lampKind));
    p.setFont(Font(base, 22, true));
    p.drawText(QRectF(r.left(), r.top() + 96, r.width(), 30), Qt::AlignCenter, Q(s.lamp));
    if (!s.bestGrade.empty()) {
        p.setPen(kDim);
        p.setFont(Font(base, 12));
        p.drawText(QRectF(r.left(), r.top() + 126, r.width(), 18), Qt::AlignCenter,
                   Q(s.bestHeading + " " + s.bestGrade));
    }
    if (!s.newRecord.empty()) {
        // Measured from the bottom edge: in the box from 50 to 246 the banner covers 210 to 236,
        // clear of the best grade's line, which ends at 194.
        const QRectF banner(r.left() + 14, r.bottom() - 36, r.width() - 28, 26);
        p.setPen(Qt::NoPen);
        QLinearGradient shine(banner.topLeft(), banner.topRight());
        shine.setColorAt(0, QColor(230, 60, 90));
        shine.setColorAt(1, QColor(250, 160, 40));
        p.setBrush(shine);
        p.drawRoundedRect(banner, 4, 4);
        p.setPen(Qt::white);
        p.setFont(Font(base, 16, true));
        p.drawText(banner, Qt::AlignCenter, Q(s.newRecord));
    }
}

void FigureTable(QPainter& p, const ResultSheet& s, const QRectF& r) {
    Panel(p, r);
    const QFont base = p.font();
    // Apart from the label's left edge, these are the right edges to which the columns are
    // aligned. With the panel at 232 to 620 they are 442, 522 and 608.
    const double label = r.left() + 14, value = r.left() + 210, best = r.left() + 290,
                 difference = r.right() - 12;
    double y = r.top() + 10;
    if (!s.bestHeading.empty()) {
        p.setPen(kDim);
        p.setFont(Font(base, 11));
        p.drawText(QRectF(value + 4, y, best - value - 4, 14), Qt::AlignRight, Q(s.bestHeading));
    }
    // Added even without a best heading, so the rows stand at the same height on a first play.
    // Heading space and five rows take 10 + 18 + 5 * 32 = 188 of the panel's 196 units; a sixth
    // row would not fit.
    y += 18;
    for (const ResultRow& row : s.figures) {
        const QRectF line(label, y, r.right() - label, 30);
        p.setPen(kDim);
        p.setFont(Font(base, 13));
        p.drawText(line, Qt::AlignLeft | Qt::AlignVCenter, Q(row.label));
        p.setPen(kText);
        p.setFont(Font(base, 19, true));
        // Shares the row's width with the label, which is drawn from the left, so a long label
        // would run into the value.
        p.drawText(QRectF(label, y, value - label, 30), Qt::AlignRight | Qt::AlignVCenter,
                   Q(row.value));
        p.setPen(kDim);
        p.setFont(Font(base, 13));
        p.drawText(QRectF(value, y, best - value, 30), Qt::AlignRight | Qt::AlignVCenter,
                   Q(row.best));
        p.setPen(TrendColour(row.trend));
        p.setFont(Font(base, 14, true));
        p.drawText(QRectF(best, y, difference - best, 30), Qt::AlignRight | Qt::AlignVCenter,
                   Q(row.difference));
        y += 32;
    }
}

void JudgementList(QPainter& p, const ResultSheet& s, const QRectF& r) {
    Panel(p, r);
    const QFont base = p.font();
    // One colour for each of the sheet's first five judgement rows, in their order; later rows
    // must not index this array.
    static const QColor kKinds[] = {QColor(255, 240, 120), QColor(150, 240, 120),
                                    QColor(120, 180, 255), QColor(230, 120, 230),
                                    QColor(240, 110, 110)};
    double y = r.top() + 8;
    for (size_t k = 0; k < s.judgements.size(); ++k) {
        const ResultRow& row = s.judgements[k];
        // Early and late stand apart from the five counts.
        if (k == 5)
            y += 6;
        const QRectF line(r.left() + 14, y, r.width() - 28, 22);
        p.setPen(k < 5 ? kKinds[k] : kDim);
        p.setFont(Font(base, 14, k < 5));
        p.drawText(line, Qt::AlignLeft | Qt::AlignVCenter, Q(row.label));
        p.setPen(kText);
        p.setFont(Font(base, 16, true));
        p.drawText(line, Qt::AlignRight | Qt::AlignVCenter, Q(row.value));
        // Seven rows and the gap end at 8 + 7 * 22 + 6 = 168 of the panel's 176 units.
        y += 22;
    }
}

void GaugePlot(QPainter& p, const ResultSheet& s, const QRectF& r) {
    Panel(p, r);
    const QFont base = p.font();
    p.setPen(kDim);
    p.setFont(Font(base, 11));
    p.drawText(QRectF(r.left() + 12, r.top() + 6, r.width() - 24, 14), Qt::AlignLeft,
               Q(s.gaugeHeading));
    const QRectF plot(r.left() + 12, r.top() + 24, r.width() - 24, r.height() - 34);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0, 0, 0, 90));
    p.drawRect(plot);
    // Maps a point's index and gauge value to the plot. The first point lies on the left edge and
    // the last on the right, hence the division by one less than the count. Values outside 0 to
    // 100 are held at the edge. In the plot from 280 to 422, a gauge of 80 lands at 422 - 142 *
    // 0.8 = 308.4.
    auto at = [&plot](size_t i, float gauge) {
        const double x = plot.left() + plot.width() * double(i) / (kGaugeGraphPoints - 1);
        return QPointF(x, plot.bottom() - plot.height() * std::clamp(gauge, 0.0f, 100.0f) / 100);
    };
    // The clear line.
    const double clearY = plot.bottom() - plot.height() * kClearGauge / 100;
    // Tints the zone from the clear line up to the top of the plot. It is drawn before the curves,
    // so they stay on top.
    p.setBrush(QColor(230, 70, 70, 40));
    p.drawRect(QRectF(plot.left(), plot.top(), plot.width(), clearY - plot.top()));
    p.setPen(QPen(QColor(240, 110, 110), 1, Qt::DashLine));
    p.drawLine(QPointF(plot.left(), clearY), QPointF(plot.right(), clearY));
    p.setFont(Font(base, 10));
    // The label is fixed text while the line follows kClearGauge, so the two have to be changed
    // together.
    p.drawText(QRectF(plot.right() - 40, clearY - 14, 38, 12), Qt::AlignRight, "80%");
    static const QColor kSides[] = {QColor(90, 220, 255), QColor(255, 120, 200)};
    for (size_t side = 0; side < 2; ++side) {
        // A side that took no part gets no curve, rather than whatever its array holds.
        if (!PlayedSide(s.sides, side))
            continue;
        const auto& points = s.gauge[side];
        QPainterPath line(at(0, points[0]));
        for (size_t i = 1; i < points.size(); ++i)
            line.lineTo(at(i, points[i]));
        // The fill needs a closed shape, so a copy of the curve is led down to the two bottom
        // corners. The curve itself stays open, or its stroke would also run along the plot's
        // edges.
        QPainterPath area = line;
        area.lineTo(plot.bottomRight());
        area.lineTo(plot.bottomLeft());
        area.closeSubpath();
        QColor fill = kSides[side];
        // Translucent, so with two sides played the first one's area still shows through the
        // second's.
        fill.setAlpha(50);
        p.setPen(Qt::NoPen);
        p.setBrush(fill);
        p.drawPath(area);
        p.setPen(QPen(kSides[side], 2));
        p.setBrush(Qt::NoBrush);
        p.drawPath(line);
    }
}

} // namespace

void PaintResultSheet(QPainter& p, const ResultSheet& s, QSize size) {
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    QLinearGradient background(0, 0, 0, size.height());
    background.setColorAt(0, QColor(18, 22, 38));
    background.setColorAt(1, QColor(8, 10, 18));
    // Filled before the plan's transform is set, so the background also covers the margins beside
    // the scaled plan.
    p.fillRect(QRect(QPoint(0, 0), size), background);

    // The smaller ratio keeps the whole plan visible without distorting it. At 1280 by 720 the
    // ratios are 2 and 1.5, so the plan is drawn 960 by 720 with 160 pixels free on the left and
    // right.
    const double scale = std::min(size.width() / kPlanWidth, size.height() / kPlanHeight);
    p.save();
    // The shift is in real pixels, so it has to come before the scaling.
    p.translate((size.width() - kPlanWidth * scale) / 2, (size.height() - kPlanHeight * scale) / 2);
    p.scale(scale, scale);
    const QFont base = p.font();

    p.setPen(kText);
    p.setFont(Font(base, 20, true));
    p.drawText(QRectF(20, 12, 200, 28), Qt::AlignLeft | Qt::AlignVCenter, Q(s.heading));
    p.setPen(kDim);
    p.setFont(Font(base, 13));
    // Measured with the font set just above and against the width of the rectangle it is drawn in,
    // so a long title ends in an ellipsis instead of running under the heading.
    const QString chart = p.fontMetrics().elidedText(Q(s.chartLine), Qt::ElideRight,
                                                     static_cast<int>(kPlanWidth - 160));
    p.drawText(QRectF(140, 12, kPlanWidth - 160, 28), Qt::AlignRight | Qt::AlignVCenter, chart);

    GradeBox(p, s, QRectF(20, 50, 200, 196));
    FigureTable(p, s, QRectF(232, 50, 388, 196));
    JudgementList(p, s, QRectF(20, 256, 200, 176));
    GaugePlot(p, s, QRectF(232, 256, 388, 176));

    p.setFont(Font(base, 12));
    const QRectF foot(20, 438, kPlanWidth - 40, 34);
    // An error takes the place of the note. It may wrap, and gives up 190 units on the right to
    // leave room for the closing hint.
    if (!s.error.empty()) {
        p.setPen(QColor(255, 170, 90));
        p.drawText(QRectF(foot.left(), foot.top(), foot.width() - 190, foot.height()),
                   Qt::AlignLeft | Qt::AlignVCenter | Qt::TextWordWrap, Q(s.error));
    } else if (!s.note.empty()) {
        p.setPen(kDim);
        p.drawText(foot, Qt::AlignLeft | Qt::AlignVCenter, Q(s.note));
    }
    p.setPen(kDim);
    p.drawText(foot, Qt::AlignRight | Qt::AlignVCenter, Q(s.hint));
    // Undoes the shift and scale for the caller; the render hints were set before the save and
    // stay on.
    p.restore();
}

ResultView::ResultView(QWidget* host) : HostOverlay(host) {}

void ResultView::Present(ResultSheet sheet) {
    sheet_ = std::move(sheet);
    Cover();
    // Asks for a repaint even if the view was already showing, so a new sheet replaces the old one
    // on screen.
    update();
}

void ResultView::Dismiss() {
    hide();
}

void ResultView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    PaintResultSheet(painter, sheet_, size());
}

void ResultView::mousePressEvent(QMouseEvent* event) {
    // Accepted so that the click which closes the view is not passed on to the widget beneath.
    event->accept();
    Dismiss();
}

} // namespace zeltra
