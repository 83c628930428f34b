#pragma once
// drawingArea: the drawing area that shows each finished frame of the playfield.

#include "render/display_device.h"

#include <QWidget>

#include <functional>

namespace zeltra {

class DrawingArea final : public QWidget, public FramePresenter {
public:
    DrawingArea(const DisplayDevice& display, QWidget* parent);

    // Paints at once: a frame is never queued behind the event loop.
    void Present(const Surface& back, const SurfaceRect& view) override;

    // picDraw_Resize, run with the new inner size.
    std::function<void(int width, int height)> onResize;
    std::function<void()> onDoubleClick;
    // The mouse in frame pixels, with whether the left button is involved (press, release) or
    // held (move).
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
    std::function<void(bool left, double x, double y)> onMouseDown, onMouseMove;
    std::function<void(bool left)> onMouseUp;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    // Where the frame is shown, scaled and letterboxed, and a point of the window in the frame.
    QRect FrameTarget() const;
    QPointF InFrame(const QPointF& point) const;

    const DisplayDevice& display_;
};

} // namespace zeltra
