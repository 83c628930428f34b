/*
 * Shows frames by storing the surface and its view and repainting from them at once. The windowed
 * widget stretches the view over its whole area, while the full-screen one keeps the frame's
 * shape. Both are black until a first frame arrives.
 */
#include "render/frame_views.h"

#include <QPainter>

namespace zeltra {

namespace {

QRect ToQRect(const SurfaceRect& r) {
    return QRect(r.Left, r.Top, r.Width(), r.Height());
}

} // namespace

DrawingArea::DrawingArea(QWidget* parent) : QWidget(parent) {
    // paintEvent covers the whole widget, so Qt can skip erasing the background before each frame.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setFocusPolicy(Qt::StrongFocus);
}

void DrawingArea::Present(const Surface& back, const SurfaceRect& view) {
    frame_ = &back;
    view_ = view;
    repaint(); // synchronous: the frame is on screen when this returns
}

void DrawingArea::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    if (!frame_ || view_.IsEmpty()) {
        painter.fillRect(rect(), Qt::black);
        return;
    }
    painter.drawImage(rect(), frame_->image(), ToQRect(view_));
}

FullScreenView::FullScreenView() : QWidget(nullptr, Qt::FramelessWindowHint) {
    setAttribute(Qt::WA_OpaquePaintEvent);
    setFocusPolicy(Qt::StrongFocus);
}

void FullScreenView::Present(const Surface& back, const SurfaceRect& view) {
    frame_ = &back;
    view_ = view;
    repaint();
}

QRect FullScreenView::Letterbox(const QSize& frame, const QRect& area) {
    if (frame.isEmpty() || area.isEmpty())
        return QRect();
    // A 640 x 480 frame on a 1920 x 1080 screen becomes 1440 x 1080, with (1920 - 1440) / 2 = 240
    // columns left free on each side.
    const QSize fitted = frame.scaled(area.size(), Qt::KeepAspectRatio);
    return QRect(area.x() + (area.width() - fitted.width()) / 2,
                 area.y() + (area.height() - fitted.height()) / 2, fitted.width(), fitted.height());
}

void FullScreenView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    // Black goes down first because the letterboxed image leaves the borders uncovered.
    painter.fillRect(rect(), Qt::black);
    if (!frame_ || view_.IsEmpty())
        return;
    const QRect source = ToQRect(view_);
    painter.drawImage(Letterbox(source.size(), rect()), frame_->image(), source);
}

} // namespace zeltra
