/*
 * Shows the display device's finished frames in two widgets, one inside the window and one
 * covering the screen. Present repaints at once, and paintEvent copies or scales the visible part
 * of the back surface. Mouse input leaves through optional callbacks: DrawingArea reports its own
 * pixels and offers InFrame to convert them, while FullScreenView converts before it calls. Both
 * keep a reference to the device, which must outlive them.
 */
#include "app/drawing_area.h"

#include "render/frame_fit.h"

#include <QMouseEvent>
#include <QPainter>
#include <QRegion>
#include <QResizeEvent>

namespace zeltra {

namespace {

// Built from width and height because a QRect made from two corner points would count the lower
// right one as inside.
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
    // Qt no longer erases the background, so paintEvent has to cover the whole widget itself.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setAttribute(Qt::WA_NoSystemBackground);
    setFocusPolicy(Qt::StrongFocus);
    // Moves without a button show and hide the panels.
    setMouseTracking(true);
}

void DrawingArea::Present(const Surface& back, const SurfaceRect& view) {
    presenting_ = &back;
    view_ = view;
    // repaint() paints before it returns, so the pointer to the caller's surface is needed only
    // during this call. Once it is cleared, a later paint, such as after the window was uncovered,
    // reads the device's own BackSurface and ViewRect.
    repaint();
    presenting_ = nullptr;
}

void DrawingArea::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const Surface* back = presenting_ ? presenting_ : display_.BackSurface.get();
    const SurfaceRect view = presenting_ ? view_ : display_.state.ViewRect;
    // In full-screen mode the frames appear in the other window, so this one is just black.
    if (!back || display_.state.FullScreen) {
        painter.fillRect(rect(), Qt::black);
        return;
    }
    const QRect source = ShownPart(*back, view);
    // Windowed, the back surface has the drawing area's size unless frames are fitted: a plain
    // copy, scaled only while a resize is on its way.
    if (source.size() == size())
        painter.drawImage(QPoint(0, 0), back->image(), source);
    else if (display_.state.FitFrame)
        PaintFitted(painter, back->image(), source);
    else
        painter.drawImage(rect(), back->image(), source);
}

void DrawingArea::PaintFitted(QPainter& painter, const QImage& image, const QRect& source) {
    const QRect target = FittedTarget(source.size(), size());
    // Only the bars around the frame: the frame covers the rest.
    const QRegion bars = QRegion(rect()).subtracted(target);
    // The region is empty when the frame fills the widget, and nothing is painted then.
    for (const QRect& bar : bars)
        painter.fillRect(bar, Qt::black);
    DrawFittedFrame(painter, image, source, target);
}

QPointF DrawingArea::InFrame(const QPointF& point) const {
    const DisplayState& state = display_.state;
    // An unfitted frame is normally shown pixel for pixel, so the point needs no conversion.
    if (!state.FitFrame || state.FullScreen)
        return point;
    return InFittedFrame(point, QSize(state.DispWidth, state.DispHeight), size());
}

void DrawingArea::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    if (onResize)
        onResize(event->size().width(), event->size().height());
}

// The base handler is not called, because Qt's default passes a double click on to mousePressEvent
// and onMouseDown would run a second time. The release that follows still reaches onMouseUp.
void DrawingArea::mouseDoubleClickEvent(QMouseEvent*) {
    if (onDoubleClick)
        onDoubleClick();
}

void DrawingArea::mousePressEvent(QMouseEvent* event) {
    if (onMouseDown)
        onMouseDown(event->button() == Qt::LeftButton, event->position().x(),
                    event->position().y());
}

void DrawingArea::mouseMoveEvent(QMouseEvent* event) {
    // In a move event button() names no button; only buttons() tells what is held down.
    if (onMouseMove)
        onMouseMove((event->buttons() & Qt::LeftButton) != 0, event->position().x(),
                    event->position().y());
}

void DrawingArea::mouseReleaseEvent(QMouseEvent* event) {
    if (onMouseUp)
        onMouseUp(event->button() == Qt::LeftButton);
}

// No parent is passed, so this is a window of its own and its owner must delete it.
FullScreenView::FullScreenView(const DisplayDevice& display) : display_(display) {
    setWindowFlags(Qt::Window | Qt::FramelessWindowHint);
    setAttribute(Qt::WA_OpaquePaintEvent);
    setFocusPolicy(Qt::StrongFocus);
    setMouseTracking(true);
}

QPointF FullScreenView::InFrame(const QPointF& point) const {
    // Converts in every case, since this window shows its frame scaled to fit.
    return InFittedFrame(point, QSize(display_.state.DispWidth, display_.state.DispHeight), size());
}

void FullScreenView::mousePressEvent(QMouseEvent* event) {
    const QPointF at = InFrame(event->position());
    if (onMouseDown)
        onMouseDown(event->button() == Qt::LeftButton, at.x(), at.y());
}

void FullScreenView::mouseMoveEvent(QMouseEvent* event) {
    const QPointF at = InFrame(event->position());
    if (onMouseMove)
        onMouseMove((event->buttons() & Qt::LeftButton) != 0, at.x(), at.y());
}

void FullScreenView::mouseReleaseEvent(QMouseEvent* event) {
    if (onMouseUp)
        onMouseUp(event->button() == Qt::LeftButton);
}

// The arguments are not used: paintEvent reads BackSurface and ViewRect from the device, so both
// must already describe the new frame when this is called.
void FullScreenView::Present(const Surface&, const SurfaceRect&) {
    repaint();
}

void FullScreenView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    // Filling everything first leaves no remains of an earlier frame in the bars.
    painter.fillRect(rect(), Qt::black);
    const Surface* back = display_.BackSurface.get();
    if (!back)
        return;
    const QRect source = ShownPart(*back, display_.state.ViewRect);
    // Happens when the view rectangle lies outside the surface; there is nothing to scale.
    if (source.isEmpty())
        return;
    // Scaled to fit, keeping the frame's shape; the rest stays black.
    const QRect target = FittedTarget(source.size(), size());
    // Without smoothing, enlarged pixels keep hard edges.
    painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
    painter.drawImage(target, back->image(), source);
}

void FullScreenView::mouseDoubleClickEvent(QMouseEvent*) {
    if (onDoubleClick)
        onDoubleClick();
}

} // namespace zeltra
