// Lines, boxes and text: QPainter on the surface's image, with crisp pixels.

#include "render/surface.h"

#include "render/rgb_colour.h"

#include <QFontMetrics>
#include <QGuiApplication>
#include <QPainter>
#include <QString>

#include <algorithm>

namespace zeltra {

namespace {

QColor ToQColor(int32_t colour) {
    return QColor::fromRgb(ColourToPixel(colour));
}

void PrepareCrisp(QPainter& painter) {
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setRenderHint(QPainter::TextAntialiasing, false);
    painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
    painter.setBackgroundMode(Qt::TransparentMode);
}

// Flat caps keep a line to its length and leave out its end point, as the old device did.
QPen MakePen(int32_t colour, int width) {
    return QPen(ToQColor(colour), std::max(width, 1), Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin);
}

} // namespace

void Surface::WithPainter(const std::function<void(QPainter&)>& paint) {
    if (image_.isNull())
        return;
    QPainter painter(&image_);
    PrepareCrisp(painter);
    paint(painter);
}

void Surface::DrawLine(int x1, int y1, int x2, int y2) {
    if (image_.isNull())
        return;
    QPainter painter(&image_);
    PrepareCrisp(painter);
    painter.setPen(MakePen(foreColor_, drawWidth_));
    painter.drawLine(x1, y1, x2, y2);
}

void Surface::DrawBox(int left, int top, int right, int bottom) {
    if (image_.isNull())
        return;
    if (left > right)
        std::swap(left, right);
    if (top > bottom)
        std::swap(top, bottom);
    if (left == right || top == bottom)
        return;
    QPainter painter(&image_);
    PrepareCrisp(painter);
    const QRect area(left, top, right - left, bottom - top);
    if (fillStyle_ == kFillSolid) {
        painter.fillRect(area, ToQColor(fillColor_));
    } else if (fillStyle_ == kFillDiagCross) {
        // The hatch is aligned to the surface's origin, so neighbouring boxes line up.
        painter.setBrushOrigin(0, 0);
        painter.fillRect(area, QBrush(ToQColor(fillColor_), Qt::DiagCrossPattern));
    }
    // With a 1-pixel pen, drawRect covers width + 1 columns: shrink by one to stay inside.
    painter.setPen(MakePen(foreColor_, drawWidth_));
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(QRect(left, top, right - left - 1, bottom - top - 1));
}

bool Surface::DrawText(int x, int y, const std::string& text) {
    // Without a QGuiApplication Qt's font database aborts the process.
    if (image_.isNull() || qGuiApp == nullptr)
        return false;
    QPainter painter(&image_);
    PrepareCrisp(painter);
    QFont font = font_;
    font.setStyleStrategy(QFont::NoAntialias);
    painter.setFont(font);
    const QString line = QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
    const QFontMetrics metrics = painter.fontMetrics();
    if (!fontTransparent_) {
        painter.fillRect(QRect(x, y, metrics.horizontalAdvance(line), metrics.height()),
                         ToQColor(fontBackColor_));
    }
    painter.setPen(ToQColor(foreColor_));
    painter.drawText(QPoint(x, y + metrics.ascent()), line);
    return true;
}

} // namespace zeltra
