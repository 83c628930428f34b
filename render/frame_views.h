#pragma once
// Where finished frames are shown: the drawing area of the main window, and the frameless
// full-screen window that shows the 640 x 480 frame scaled to fit the screen, letterboxed.

#include "render/display_device.h"

#include <QWidget>

namespace zeltra {

class DrawingArea final : public QWidget, public FramePresenter {
public:
    explicit DrawingArea(QWidget* parent = nullptr);
    // Paints at once; scaled to the widget when the sizes differ.
    void Present(const Surface& back, const SurfaceRect& view) override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    const Surface* frame_ = nullptr;
    SurfaceRect view_;
};

class FullScreenView final : public QWidget, public FramePresenter {
public:
    FullScreenView();
    void Present(const Surface& back, const SurfaceRect& view) override;
    bool DisplayOwned() override { return isVisible() && !isMinimized(); }
    // The largest rectangle of the frame's shape that fits `area`, centred.
    static QRect Letterbox(const QSize& frame, const QRect& area);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    const Surface* frame_ = nullptr;
    SurfaceRect view_;
};

} // namespace zeltra
