#pragma once
// The notification-area icon with its tool tip, and the pop-up menu mnuPopup it opens.

#include <QMenu>
#include <QSystemTrayIcon>

#include <functional>
#include <memory>
#include <string>

namespace zeltra {

struct PopupActions {
    std::function<void()> play, stop, previous, next, open, end;
    // A double-click on the icon: the main window comes back.
    std::function<void()> restore;
};

class TrayMenu final {
public:
    explicit TrayMenu(PopupActions actions);

    // Adds the icon, with the tool tip "Zeltrix", where the desktop has a notification area.
    void AddIcon(const QIcon& icon);
    void RemoveIcon();
    bool HasIcon() const { return tray_ && tray_->isVisible(); }

    // ModifyIcon: the tool tip, cut to what the icon's 64-byte record holds.
    void ModifyIcon(const std::string& text);
    // mpi (0): the current title; choosing it does nothing.
    void SetTitleItem(const std::string& text);

    QMenu& Popup() { return popup_; }
    QString ToolTip() const { return tray_ ? tray_->toolTip() : QString(); }

private:
    PopupActions actions_;
    QMenu popup_;
    QAction* titleItem_ = nullptr;
    std::unique_ptr<QSystemTrayIcon> tray_;
};

// The tool tip's text in at most 63 bytes of the 8-bit encoding, never splitting a character.
std::string FitToolTip(const std::string& utf8);

} // namespace zeltra
