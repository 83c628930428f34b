/*
 * Holds one picture and paints it over black while the overlay is up; a null picture takes the
 * overlay down instead.
 */
#include "app/stage_view.h"

#include "app/header_picture.h"

#include <QEvent>
#include <QPainter>

namespace zeltra {

StageView::StageView(QWidget* host) : HostOverlay(host) {
    // Clicks and the mouse wheel still reach the drawing area underneath.
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void StageView::Present(QImage picture) {
    picture_ = std::move(picture);
    if (picture_.isNull()) {
        Dismiss();
        return;
    }
    Cover();
    // update() would only queue the paint for the next turn of the event loop; repaint() paints
    // before Present returns.
    repaint();
}

void StageView::Dismiss() {
    hide();
    picture_ = QImage();
}

void StageView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), Qt::black);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(FittedRect(picture_.size(), rect()), picture_);
}

} // namespace zeltra
