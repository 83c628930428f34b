#pragma once
// drawingArea: the drawing area that shows each finished frame of the playfield.

#include "render/display_device.h"

#include <QWidget>

#include <functional>

class QPainter;

namespace zeltra {

class DrawingArea final : public QWidget, public FramePresenter {
public:
    DrawingArea(const DisplayDevice& display, QWidget* parent);

    // Paints at once: a frame is never queued behind the event loop.
    void Present(const Surface& back, const SurfaceRect& view) override;

    // A point of the drawing area as a point of the frame shown in it: the same point unless
    // frames are fitted to it.
    QPointF InFrame(const QPointF& point) const;

    // picDraw_Resize, run with the new inner size.
    std::function<void(int width, int height)> onResize;
    std::function<void()> onDoubleClick;
    // The mouse in drawing-area pixels (InFrame gives frame pixels), with whether the left
    // button is involved (press, release) or held (move).
    std::function<void(bool left, double x, double y)> onMouseDown, onMouseMove;
    std::function<void(bool left)> onMouseUp;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    // The frame scaled into its place, letterboxed in black.
    void PaintFitted(QPainter& painter, const QImage& image, const QRect& source);

    const DisplayDevice& display_;
    // Set only while Present paints: the frame to show.
    const Surface* presenting_ = nullptr;
    SurfaceRect view_{};
};

// The frameless full-screen window: the 640 x 480 frame scaled to fit, letterboxed.
class FullScreenView final : public QWidget, public FramePresenter {
public:
    explicit FullScreenView(const DisplayDevice& display);
    void Present(const Surface& back, const SurfaceRect& view) override;
    std::function<void()> onDoubleClick;
    // The mouse in frame pixels.
    std::function<void(bool left, double x, double y)> onMouseDown, onMouseMove;
    std::function<void(bool left)> onMouseUp;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    // A point of the window in the frame.
    QPointF InFrame(const QPointF& point) const;

    const DisplayDevice& display_;
};

} // namespace zeltra
