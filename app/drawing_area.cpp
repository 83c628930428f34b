#include "app/drawing_area.h"

#include <QPainter>
#include <QResizeEvent>

namespace zeltra {

namespace {

QRect ToQRect(const SurfaceRect& r) {
    return QRect(r.Left, r.Top, r.Width(), r.Height());
}

// The part of the back surface a frame shows: the view rectangle, within the surface.
QRect ShownPart(const Surface& back, const SurfaceRect& view) {
    return ToQRect(view).intersected(back.image().rect());
}

} // namespace

DrawingArea::DrawingArea(const DisplayDevice& display, QWidget* parent)
    : QWidget(parent), display_(display) {
    setAttribute(Qt::WA_OpaquePaintEvent);
    setAttribute(Qt::WA_NoSystemBackground);
    setFocusPolicy(Qt::StrongFocus);
}

void DrawingArea::Present(const Surface& back, const SurfaceRect& view) {
    presenting_ = &back;
    view_ = view;
    repaint();
    presenting_ = nullptr;
}

void DrawingArea::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const Surface* back = presenting_ ? presenting_ : display_.BackSurface.get();
    const SurfaceRect view = presenting_ ? view_ : display_.state.ViewRect;
    if (!back || display_.state.FullScreen) {
        painter.fillRect(rect(), Qt::black);
        return;
    }
    const QRect source = ShownPart(*back, view);
    // Windowed, the back surface has the drawing area's size: a plain copy, scaled only while
    // a resize is on its way.
    if (source.size() == size())
        painter.drawImage(QPoint(0, 0), back->image(), source);
    else
        painter.drawImage(rect(), back->image(), source);
}

void DrawingArea::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    if (onResize)
        onResize(event->size().width(), event->size().height());
}

void DrawingArea::mouseDoubleClickEvent(QMouseEvent*) {
    if (onDoubleClick)
        onDoubleClick();
}

FullScreenView::FullScreenView(const DisplayDevice& display) : display_(display) {
    setWindowFlags(Qt::Window | Qt::FramelessWindowHint);
    setAttribute(Qt::WA_OpaquePaintEvent);
    setFocusPolicy(Qt::StrongFocus);
}

void FullScreenView::Present(const Surface&, const SurfaceRect&) {
    repaint();
}

void FullScreenView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), Qt::black);
    const Surface* back = display_.BackSurface.get();
    if (!back)
        return;
    const QRect source = ShownPart(*back, display_.state.ViewRect);
    if (source.isEmpty())
        return;
    // Scaled to fit, keeping the frame's shape; the rest stays black.
    QSize fitted = source.size().scaled(size(), Qt::KeepAspectRatio);
    const QRect target(QPoint((width() - fitted.width()) / 2, (height() - fitted.height()) / 2),
                       fitted);
    painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
    painter.drawImage(target, back->image(), source);
}

void FullScreenView::mouseDoubleClickEvent(QMouseEvent*) {
    if (onDoubleClick)
        onDoubleClick();
}

} // namespace zeltra
