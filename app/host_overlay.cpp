/*
 * Keeps a child widget the size of its host by filtering the host's events, and moves that filter
 * along when the host changes.
 */
#include "app/host_overlay.h"

#include <QEvent>

namespace zeltra {

HostOverlay::HostOverlay(QWidget* host) : QWidget(host) {
    setAttribute(Qt::WA_OpaquePaintEvent);
    hide();
    if (host)
        host->installEventFilter(this);
}

void HostOverlay::Cover() {
    if (parentWidget())
        setGeometry(parentWidget()->rect());
    show();
    raise();
}

void HostOverlay::SetHost(QWidget* host) {
    if (host == parentWidget())
        return;
    // Read before setParent, which hides the widget and would lose the answer.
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

// Resizes the overlay but passes the event on, so the host still handles its own resize.
bool HostOverlay::eventFilter(QObject* watched, QEvent* event) {
    if (watched == parentWidget() && event->type() == QEvent::Resize)
        setGeometry(parentWidget()->rect());
    return QWidget::eventFilter(watched, event);
}

} // namespace zeltra
