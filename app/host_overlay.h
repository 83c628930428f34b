#pragma once
// A widget that covers its host surface (the drawing area or the full-screen view) whole,
// follows it when it is resized, and can move to another host. It starts hidden. UI thread.

#include <QWidget>

namespace zeltra {

class HostOverlay : public QWidget {
public:
    explicit HostOverlay(QWidget* host);

    bool Showing() const { return isVisible(); }
    // Moves onto another surface, shown there if it was shown.
    void SetHost(QWidget* host);

protected:
    // Fits the host, shows and raises above everything else on it.
    void Cover();
    bool eventFilter(QObject* watched, QEvent* event) override;
};

} // namespace zeltra
