/*
 * Builds a panel with two size buttons and an auto-hide box at the left and two views stacked on
 * one rectangle beside them. User input leaves through the two optional callbacks, while
 * double-clicks are handled inside by ShowTitlePicture. The debug box stays in place throughout;
 * only the title picture is shown or hidden over it.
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
        optWSize[i] = new QRadioButton(QString::fromLatin1(sizeNames[i]), this);
        optWSize[i]->setObjectName(QStringLiteral("optWSize_%1").arg(i));
        // In the string table's numbering these tags have tool tips 1190 and 1191 but no captions
        // 1090 and 1091, so "L" and "M" stay.
        optWSize[i]->setProperty("tag", tags[i]);
        optWSize[i]->setFocusPolicy(Qt::NoFocus);
    }
    optWSize[0]->setGeometry(0, 0, 16, 24);
    optWSize[1]->setGeometry(0, 24, 16, 16);
    optWSize[0]->setChecked(true);
    chkAutoHidden = new QCheckBox(QStringLiteral("<"), this);
    chkAutoHidden->setObjectName(QStringLiteral("chkAutoHidden"));
    chkAutoHidden->setGeometry(0, 40, 16, 16);
    chkAutoHidden->setFocusPolicy(Qt::NoFocus);

    txtStatus = new DebugBox(this);
    txtStatus->setObjectName(QStringLiteral("txtStatus"));
    txtStatus->setProperty("tag", 0);
    picTitle = new SongInfoView(this);
    picTitle->setObjectName(QStringLiteral("picTitle"));
    picTitle->setProperty("tag", 67);
    for (QWidget* w : {static_cast<QWidget*>(txtStatus), static_cast<QWidget*>(picTitle)})
        w->setGeometry(16, 0, 184, 56);
    picTitle->raise();

    for (int i = 0; i < 2; ++i)
        connect(optWSize[i], &QRadioButton::toggled, this, [this, i](bool on) {
            // Changing from L to M toggles both buttons; only the one switched on reports, so the
            // callback runs once, with 1. An empty std::function would throw if called.
            if (on && onWindowSize)
                onWindowSize(i);
        });
    connect(chkAutoHidden, &QCheckBox::stateChanged, this, [this](int state) {
        // A partially checked (grey) box counts as on.
        if (onAutoHide)
            onAutoHide(state != Qt::Unchecked);
    });
    txtStatus->onDoubleClick = [this] { ShowTitlePicture(true); };
    picTitle->installEventFilter(this);
}

bool TitlePanel::eventFilter(QObject* watched, QEvent* event) {
    if (watched == picTitle && event->type() == QEvent::MouseButtonDblClick) {
        ShowTitlePicture(false);
        // Returning true ends the event here, so the picture itself never receives the
        // double-click.
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

void TitlePanel::ShowTitlePicture(bool shown) {
    picTitle->setVisible(shown);
    if (shown)
        picTitle->raise();
}

void TitlePanel::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // Picture1_Resize: both cover the same rectangle beside the size buttons.
    const int left = optWSize[0]->width();
    // A panel 200 wide leaves 200 - 16 = 184. The minimum of 1 keeps the width positive when the
    // panel is no wider than the buttons; the height stays as the constructor set it.
    const int width = std::max(event->size().width() - left, 1);
    const int height = picTitle->height();
    picTitle->setGeometry(left, 0, width, height);
    txtStatus->setGeometry(left, 0, width, height);
}

} // namespace zeltra
