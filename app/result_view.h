#pragma once
// The result view: a sheet over the drawing area (or the full-screen view) after a play the user
// played. Drawn in vectors on a 640 x 480 plan scaled to fit, so it stays sharp at any size. It
// stays until a click, Esc or the next play dismisses it.

#include "app/result_sheet.h"

#include <QWidget>

class QPainter;

namespace zeltra {

class ResultView final : public QWidget {
public:
    explicit ResultView(QWidget* host);

    // Covers the host with `sheet`, above everything else on it.
    void Present(ResultSheet sheet);
    void Dismiss();
    bool Showing() const { return isVisible(); }
    const ResultSheet& Sheet() const { return sheet_; }
    // Moves onto another surface (the window's drawing area or the full-screen view), shown
    // there if it was shown.
    void SetHost(QWidget* host);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    ResultSheet sheet_;
};

// The sheet on the 640 x 480 plan, scaled and centred into `size`.
void PaintResultSheet(QPainter& painter, const ResultSheet& sheet, QSize size);

} // namespace zeltra
