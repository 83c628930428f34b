/*
 * Draws the last pad states it was given as rows of text with a bar for each axis, or one centred
 * text when there are no pads. SetPads keeps a copy and asks for a repaint; paintEvent then works
 * out the whole layout anew from that copy and the widget's current height. Like other Qt widget
 * code, both belong on the GUI thread.
 */
#include "app/pad_axes_view.h"

#include <QPainter>

namespace zeltra {

namespace {

constexpr int kRowHeight = 14;
constexpr int kColumnWidth = 280;
constexpr int kLabelWidth = 56;
constexpr int kValueWidth = 48;

} // namespace

// The text for no pads is looked up once here, so a later change of language does not reach an
// existing view.
PadAxesView::PadAxesView(UiLanguage language, QWidget* parent)
    : QWidget(parent),
      noPadText_(QString::fromStdString(LoadResString(kNoPadText, language).value_or(""))) {
    setObjectName(QStringLiteral("picPads"));
}

void PadAxesView::SetPads(const std::vector<PadState>& pads) {
    pads_ = pads;
    update();
}

void PadAxesView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), palette().base());
    painter.setPen(palette().text().color());
    if (pads_.empty()) {
        painter.drawText(rect(), Qt::AlignCenter, noPadText_);
        return;
    }
    // Row by row, in columns: each pad's name, then its axes.
    const int rows = std::max(height() / kRowHeight, 1);
    int line = 0;
    auto rowRect = [&] {
        const int column = line / rows;
        const QRect r(column * kColumnWidth, (line % rows) * kRowHeight, kColumnWidth - 8,
                      kRowHeight);
        ++line;
        return r;
    };
    for (const PadState& pad : pads_) {
        // A pad's name stays with its axes: one that does not fit below starts a column.
        const int need = static_cast<int>(pad.axes.size()) + 1;
        if (line % rows != 0 && line % rows + need > rows)
            line += rows - line % rows;
        painter.setPen(palette().text().color());
        painter.drawText(
            rowRect(), Qt::AlignVCenter,
            QStringLiteral("Pad %1: %2").arg(pad.number).arg(QString::fromStdString(pad.name)));
        for (size_t axis = 0; axis < pad.axes.size(); ++axis) {
            const QRect row = rowRect();
            const QRect label(row.left() + 8, row.top(), kLabelWidth - 8, row.height());
            const QRect value(row.right() - kValueWidth, row.top(), kValueWidth, row.height());
            const QRect bar(label.right() + 4, row.top() + 3, value.left() - label.right() - 8,
                            row.height() - 6);
            painter.setPen(palette().text().color());
            painter.drawText(label, Qt::AlignVCenter, QStringLiteral("Axis %1").arg(axis));
            painter.drawText(value, Qt::AlignVCenter | Qt::AlignRight,
                             QString::number(pad.axes[axis]));
            // From the middle to where the axis stands.
            const int middle = bar.left() + bar.width() / 2;
            // The bar is 160 pixels wide, so -32768 gives offset 0, 0 gives 80 (the middle) and
            // 32767 gives 159, the last pixel inside.
            const int at =
                bar.left() + static_cast<int>((pad.axes[axis] + 32768LL) * bar.width() / 65536);
            painter.fillRect(QRect(QPoint(std::min(middle, at), bar.top()),
                                   QPoint(std::max(middle, at), bar.bottom())),
                             palette().highlight());
            painter.setBrush(Qt::NoBrush);
            painter.drawRect(bar);
            painter.drawLine(middle, bar.top(), middle, bar.bottom());
        }
    }
}

} // namespace zeltra
