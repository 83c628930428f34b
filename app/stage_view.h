#pragma once
// The chart's title picture (#STAGEFILE) over the drawing area (or the full-screen view) while
// the chart loads: scaled to fit with its proportions kept, on black. It goes when the play begins.
// UI thread only.

#include "app/host_overlay.h"

#include <QImage>

namespace zeltra {

class StageView final : public HostOverlay {
public:
    explicit StageView(QWidget* host);

    // Covers the host with `picture` and paints it at once: the load that follows keeps the
    // event loop busy between its pumps.
    void Present(QImage picture);
    void Dismiss();
    const QImage& Picture() const { return picture_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QImage picture_;
};

} // namespace zeltra
