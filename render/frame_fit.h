#pragma once
// Frames fitted to the drawing area: composed at the layout's own size and shown as large as
// the area allows, keeping their shape, centred on black. Any thread (pure functions).

#include <QImage>
#include <QPointF>
#include <QRect>
#include <QSize>

#include <cstdint>

class QPainter;

namespace zeltra {

// The frame every Rect file is laid out for, the full-screen one.
inline constexpr int32_t kLayoutFrameWidth = 640;
inline constexpr int32_t kLayoutFrameHeight = 480;

// Where a frame of `frame` shows in an area of `area`.
QRect FittedTarget(const QSize& frame, const QSize& area);

// A point of the area as a point of the frame shown there (outside the target it lies outside
// the frame).
QPointF InFittedFrame(const QPointF& point, const QSize& frame, const QSize& area);

// `source` of `image` drawn smoothly into `target` of the painter's device: averaged where the
// frame shrinks to less than half its size, so that one-pixel lines stay visible, else
// interpolated, which is cheaper.
void DrawFittedFrame(QPainter& painter, const QImage& image, const QRect& source,
                     const QRect& target);

// `source` of `image` fitted into a black picture of `area`.
QImage FittedFrame(const QImage& image, const QRect& source, const QSize& area);

} // namespace zeltra
