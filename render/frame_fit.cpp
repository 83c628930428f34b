/*
 * Scales a finished frame into an area of another size without changing its shape. FittedTarget
 * works out the rectangle, which InFittedFrame uses to map points back and FittedFrame passes to
 * DrawFittedFrame for the pixels.
 */
#include "render/frame_fit.h"

#include <QPainter>

namespace zeltra {

QRect FittedTarget(const QSize& frame, const QSize& area) {
    if (frame.isEmpty() || area.isEmpty())
        return {};
    // A 640 x 480 frame in a 1000 x 600 area becomes 800 x 600, placed at x = 100.
    const QSize fitted = frame.scaled(area, Qt::KeepAspectRatio);
    return {QPoint((area.width() - fitted.width()) / 2, (area.height() - fitted.height()) / 2),
            fitted};
}

QPointF InFittedFrame(const QPointF& point, const QSize& frame, const QSize& area) {
    const QRect target = FittedTarget(frame, area);
    if (target.isEmpty())
        return point;
    // With that target, area point (500, 300) maps to (400 * 640 / 800, 300 * 480 / 600) = (320,
    // 240).
    return {(point.x() - target.left()) * frame.width() / target.width(),
            (point.y() - target.top()) * frame.height() / target.height()};
}

void DrawFittedFrame(QPainter& painter, const QImage& image, const QRect& source,
                     const QRect& target) {
    // Clipping to the image keeps the view below inside its pixel memory.
    const QRect part = source.intersected(image.rect());
    if (part.isEmpty() || target.isEmpty())
        return;
    // A view of the part, without copying it: the back surface has rows the frame never shows.
    const QImage view(image.constBits() + part.top() * image.bytesPerLine() +
                          part.left() * (image.depth() / 8),
                      part.width(), part.height(), image.bytesPerLine(), image.format());
    // Interpolation reads two neighbours a step: it skips lines when a step is more than two.
    if (2 * target.width() < part.width() || 2 * target.height() < part.height()) {
        // A part 640 wide is averaged into a target 319 wide, but interpolated into one 320 wide
        // if the height shrinks no further.
        painter.drawImage(target.topLeft(), view.scaled(target.size(), Qt::IgnoreAspectRatio,
                                                        Qt::SmoothTransformation));
        return;
    }
    painter.save();
    painter.setRenderHint(QPainter::SmoothPixmapTransform, true);
    painter.drawImage(target, view);
    painter.restore();
}

QImage FittedFrame(const QImage& image, const QRect& source, const QSize& area) {
    QImage fitted(area, QImage::Format_RGB32);
    fitted.fill(Qt::black);
    QPainter painter(&fitted);
    DrawFittedFrame(painter, image, source, FittedTarget(source.size(), area));
    return fitted;
}

} // namespace zeltra
