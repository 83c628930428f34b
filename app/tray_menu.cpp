/*
 * Builds the pop-up menu once, in the constructor, and ties its entries to the callbacks in
 * actions_. The icon has a shorter life of its own: AddIcon creates it over the same menu and
 * RemoveIcon drops it, so the title entry can change while there is no icon. Text given to
 * ModifyIcon goes through FitToolTip first, which measures it in the encoded form and not in
 * UTF-8.
 */
#include "app/tray_menu.h"

#include "chart/text_encode.h"

namespace zeltra {

namespace {

constexpr size_t kToolTipBytes = 63;

// Invoking an empty std::function throws std::bad_function_call, so an action left unset makes its
// entry do nothing.
void Call(const std::function<void()>& action) {
    if (action)
        action();
}

} // namespace

std::string FitToolTip(const std::string& utf8) {
    if (EncodeForFile(utf8).size() <= kToolTipBytes)
        return utf8;
    // Drop whole characters from the end until the encoded text fits.
    std::string text = utf8;
    while (!text.empty() && EncodeForFile(text).size() > kToolTipBytes) {
        size_t cut = text.size() - 1;
        // Bytes of the form 10xxxxxx continue a UTF-8 character, so this walks back to its first
        // byte. With a three-byte character ending a 9-byte text, cut goes 8, 7, 6 and 6 bytes
        // remain. At 0 the text becomes empty and the outer loop ends.
        while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80)
            --cut;
        text.resize(cut);
    }
    return text;
}

TrayMenu::TrayMenu(PopupActions actions) : actions_(std::move(actions)) {
    titleItem_ = popup_.addAction(QString());
    popup_.addSeparator();
    popup_.addAction(QStringLiteral("Play(&P)"), [this] { Call(actions_.play); });
    popup_.addAction(QStringLiteral("Stop(&S)"), [this] { Call(actions_.stop); });
    popup_.addAction(QStringLiteral("Prev(&R)"), [this] { Call(actions_.previous); });
    popup_.addAction(QStringLiteral("Next(&N)"), [this] { Call(actions_.next); });
    popup_.addSeparator();
    popup_.addAction(QStringLiteral("Open(&O)"), [this] { Call(actions_.open); });
    popup_.addSeparator();
    popup_.addAction(QStringLiteral("End(&E)"), [this] { Call(actions_.end); });
}

void TrayMenu::AddIcon(const QIcon& icon) {
    // Without a notification area tray_ stays null, which ModifyIcon and the header's getters test
    // for.
    if (!QSystemTrayIcon::isSystemTrayAvailable())
        return;
    tray_ = std::make_unique<QSystemTrayIcon>(icon);
    tray_->setToolTip(QStringLiteral("Zeltrix"));
    // The icon does not own the menu. popup_ is declared before tray_ and so is destroyed after
    // it.
    tray_->setContextMenu(&popup_);
    QObject::connect(tray_.get(), &QSystemTrayIcon::activated,
                     [this](QSystemTrayIcon::ActivationReason reason) {
                         if (reason == QSystemTrayIcon::DoubleClick)
                             Call(actions_.restore);
                     });
    tray_->show();
}

void TrayMenu::RemoveIcon() {
    tray_.reset();
}

void TrayMenu::ModifyIcon(const std::string& text) {
    if (tray_)
        tray_->setToolTip(QString::fromStdString(FitToolTip(text)));
}

void TrayMenu::SetTitleItem(const std::string& text) {
    titleItem_->setText(QString::fromStdString(text));
}

} // namespace zeltra
