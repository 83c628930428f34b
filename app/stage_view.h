#pragma once
// The chart's title picture (#STAGEFILE) over the drawing area (or the full-screen view) while
// the chart loads: scaled to fit with its proportions kept, on black. It goes when the play begins.
// UI thread only.

#include <QImage>
#include <QWidget>

namespace zeltra {

class StageView final : public QWidget {
public:
    explicit StageView(QWidget* host);

    // Covers the host with `picture` and paints it at once: the load that follows keeps the
    // event loop busy between its pumps.
    void Present(QImage picture);
    void Dismiss();
    bool Showing() const { return isVisible(); }
    const QImage& Picture() const { return picture_; }
    // Moves onto another surface, shown there if it was shown.
    void SetHost(QWidget* host);

protected:
    void paintEvent(QPaintEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QImage picture_;
};

} // namespace zeltra
