#pragma once
// picDraw: the drawing area that shows each finished frame of the playfield.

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

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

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

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    const DisplayDevice& display_;
};

} // namespace zeltra
