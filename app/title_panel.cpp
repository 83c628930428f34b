/*
 * Builds the panel's controls and passes their signals on to the callbacks onWindowSize and
 * onAutoHide. These are tested when a signal arrives, so the owner can set them after construction
 * or leave them empty. Of the two views on the shared rectangle only the title picture is ever
 * shown or hidden; the debug box stays in place and appears when the picture is gone.
 */
#include "app/title_panel.h"

#include <QEvent>
#include <QResizeEvent>

#include <algorithm>

namespace zeltra {

TitlePanel::TitlePanel(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("Picture1"));
    const char* sizeNames[] = {"L", "M"};
    const int tags[] = {90, 91};
    for (int i = 0; i < 2; ++i) {
        windowSizeButtons[i] = new QRadioButton(QString::fromLatin1(sizeNames[i]), this);
        windowSizeButtons[i]->setObjectName(QStringLiteral("optWSize_%1").arg(i));
        windowSizeButtons[i]->setProperty("tag", tags[i]);
        windowSizeButtons[i]->setFocusPolicy(Qt::NoFocus);
    }
    windowSizeButtons[0]->setGeometry(0, 0, 16, 24);
    windowSizeButtons[1]->setGeometry(0, 24, 16, 16);
    // Set before the signals are connected below, so the initial choice is not reported as a
    // change.
    windowSizeButtons[0]->setChecked(true);
    autoHideBox = new QCheckBox(QStringLiteral("<"), this);
    autoHideBox->setObjectName(QStringLiteral("chkAutoHidden"));
    autoHideBox->setGeometry(0, 40, 16, 16);
    autoHideBox->setFocusPolicy(Qt::NoFocus);

    debugBox = new DebugBox(this);
    debugBox->setObjectName(QStringLiteral("txtStatus"));
    debugBox->setProperty("tag", 0);
    songInfo = new SongInfoView(this);
    songInfo->setObjectName(QStringLiteral("picTitle"));
    songInfo->setProperty("tag", 67);
    for (QWidget* w : {static_cast<QWidget*>(debugBox), static_cast<QWidget*>(songInfo)})
        w->setGeometry(16, 0, 184, 56);
    songInfo->raise();

    for (int i = 0; i < 2; ++i)
        connect(windowSizeButtons[i], &QRadioButton::toggled, this, [this, i](bool on) {
            // A change of size toggles both buttons, one off and one on; only the one switched on
            // reports its index.
            if (on && onWindowSize)
                onWindowSize(i);
        });
    connect(autoHideBox, &QCheckBox::stateChanged, this, [this](int state) {
        if (onAutoHide)
            onAutoHide(state != Qt::Unchecked);
    });
    debugBox->onDoubleClick = [this] { ShowTitlePicture(true); };
    // The debug box offers a callback for its double-click; the title picture's is caught by this
    // filter.
    songInfo->installEventFilter(this);
}

bool TitlePanel::eventFilter(QObject* watched, QEvent* event) {
    if (watched == songInfo && event->type() == QEvent::MouseButtonDblClick) {
        ShowTitlePicture(false);
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

void TitlePanel::ShowTitlePicture(bool shown) {
    songInfo->setVisible(shown);
    if (shown)
        songInfo->raise();
}

void TitlePanel::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // Picture1_Resize: both cover the same rectangle beside the size buttons.
    const int left = windowSizeButtons[0]->width();
    // Stays at least 1 when the panel is narrower than the buttons: 10 - 16 gives -6, so 1 is
    // used.
    const int width = std::max(event->size().width() - left, 1);
    // Only the width follows the panel; both views take the title picture's present height.
    const int height = songInfo->height();
    songInfo->setGeometry(left, 0, width, height);
    debugBox->setGeometry(left, 0, width, height);
}

} // namespace zeltra
