#include "app/stage_view.h"

#include "app/header_picture.h"

#include <QEvent>
#include <QPainter>

namespace zeltra {

StageView::StageView(QWidget* host) : QWidget(host) {
    setAttribute(Qt::WA_OpaquePaintEvent);
    // Clicks and the mouse wheel still reach the drawing area underneath.
    setAttribute(Qt::WA_TransparentForMouseEvents);
    hide();
    if (host)
        host->installEventFilter(this);
}

void StageView::Present(QImage picture) {
    picture_ = std::move(picture);
    if (picture_.isNull()) {
        Dismiss();
        return;
    }
    if (parentWidget())
        setGeometry(parentWidget()->rect());
    show();
    raise();
    repaint();
}

void StageView::Dismiss() {
    hide();
    picture_ = QImage();
}

void StageView::SetHost(QWidget* host) {
    if (host == parentWidget())
        return;
    const bool shown = isVisible();
    if (parentWidget())
        parentWidget()->removeEventFilter(this);
    setParent(host);
    if (host) {
        host->installEventFilter(this);
        setGeometry(host->rect());
    }
    // A widget moved to another parent is hidden.
    if (shown && host) {
        show();
        raise();
    }
}

void StageView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), Qt::black);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(FittedRect(picture_.size(), rect()), picture_);
}

bool StageView::eventFilter(QObject* watched, QEvent* event) {
    if (watched == parentWidget() && event->type() == QEvent::Resize)
        setGeometry(parentWidget()->rect());
    return QWidget::eventFilter(watched, event);
}

} // namespace zeltra
