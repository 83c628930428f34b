#pragma once
// The result view: a sheet over the drawing area (or the full-screen view) after a play the user
// played. Drawn in vectors on a 640 x 480 plan scaled to fit, so it stays sharp at any size. It
// stays until a click, Esc or the next play dismisses it.

#include "app/host_overlay.h"
#include "app/result_sheet.h"

#include <QWidget>

class QPainter;

namespace zeltra {

class ResultView final : public HostOverlay {
public:
    explicit ResultView(QWidget* host);

    // Covers the host with `sheet`, above everything else on it.
    void Present(ResultSheet sheet);
    void Dismiss();
    const ResultSheet& Sheet() const { return sheet_; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    ResultSheet sheet_;
};

// The sheet on the 640 x 480 plan, scaled and centred into `size`.
void PaintResultSheet(QPainter& painter, const ResultSheet& sheet, QSize size);

} // namespace zeltra
