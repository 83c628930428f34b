/*
 * Builds the command bar's buttons, check boxes and seek bar at fixed pixel positions and turns
 * their signals into calls of the actions handed in. The widgets are created first and connected
 * afterwards, so setting them up triggers no action. Most handlers only pass the event on; the
 * demo and debug boxes also write to the play options, and the demo box can switch the user play
 * button on.
 */
#include "app/command_bar.h"

#include "app/button_pictures.h"

#include <QResizeEvent>

namespace zeltra {

namespace {

// A tag of 0 or less leaves the property unset, so the control is then known by its object name
// alone.
void Tag(QWidget* control, const char* name, int tag) {
    control->setObjectName(QString::fromLatin1(name));
    if (tag > 0)
        control->setProperty("tag", tag);
}

// The name serves both as object name and as picture file name. The icon is 4 pixels smaller than
// the button each way: a 24 x 24 button shows a 20 x 20 picture. Without a focus policy a click
// does not take the keyboard away from the widget that has it.
QToolButton* PictureButton(QWidget* parent, const char* name, int tag, QRect at,
                           bool checkable = false) {
    auto* button = new QToolButton(parent);
    Tag(button, name, tag);
    button->setGeometry(at);
    button->setIconSize(QSize(at.width() - 4, at.height() - 4));
    button->setIcon(QIcon(ButtonPicture(name)));
    button->setCheckable(checkable);
    button->setAutoRaise(false);
    button->setFocusPolicy(Qt::NoFocus);
    return button;
}

QCheckBox* SmallCheckBox(QWidget* parent, const char* name, int tag, const char* caption,
                         QRect at) {
    auto* box = new QCheckBox(QString::fromLatin1(caption), parent);
    Tag(box, name, tag);
    box->setGeometry(at);
    QFont small = box->font();
    small.setPixelSize(9);
    box->setFont(small);
    // A small box, so that the caption fits the 12-pixel-high design rectangle.
    box->setStyleSheet(QStringLiteral("QCheckBox { spacing: 2px; }"
                                      "QCheckBox::indicator { width: 8px; height: 8px; }"));
    box->setFocusPolicy(Qt::NoFocus);
    return box;
}

// Calling an empty std::function throws, so an action that was not supplied is skipped here.
void Call(const std::function<void()>& action) {
    if (action)
        action();
}

} // namespace

CommandBar::CommandBar(PlayOptions& options, const bool& applyingSettings,
                       CommandBarActions actions, QWidget* parent)
    : QWidget(parent), options_(options), applyingSettings_(applyingSettings),
      actions_(std::move(actions)) {
    setObjectName(QStringLiteral("picCmdBox"));
    CreateWidgets();
    ConnectWidgets();
}

// The design is 200 x 56 pixels: two rows of 24 for the buttons and boxes, then the seek bar of 8.
// The small Init and Rel buttons share one cell of the first row, 12 pixels each, and the check
// boxes split the right end of the second row the same way.
void CommandBar::CreateWidgets() {
    openButton = PictureButton(this, "cmdOpen", 1, {0, 0, 24, 24});
    reloadButton = PictureButton(this, "cmdReload", 2, {24, 0, 24, 24});
    playListButton = PictureButton(this, "chkPlaylist", 3, {56, 0, 24, 24}, true);
    openDevicesButton = new QToolButton(this);
    Tag(openDevicesButton, "cmdDDInit", 16);
    openDevicesButton->setText(QStringLiteral("Init"));
    openDevicesButton->setGeometry(96, 0, 24, 12);
    closeDevicesButton = new QToolButton(this);
    Tag(closeDevicesButton, "cmdDDRelease", 17);
    closeDevicesButton->setText(QStringLiteral("Rel"));
    closeDevicesButton->setGeometry(96, 12, 24, 12);
    for (QToolButton* small : {openDevicesButton, closeDevicesButton}) {
        QFont font = small->font();
        font.setPixelSize(8);
        small->setFont(font);
        small->setFocusPolicy(Qt::NoFocus);
    }
    userPlayButton = PictureButton(this, "chkUserPlay", 5, {128, 0, 24, 24}, true);
    recordLoadButton = PictureButton(this, "cmdRecLoad", 6, {152, 0, 24, 24});
    recordSaveButton = PictureButton(this, "cmdRecSave", 7, {176, 0, 24, 24});

    previousButton = PictureButton(this, "cmdRew", 8, {0, 24, 24, 24});
    userRecordButton = PictureButton(this, "chkUserRecord", 9, {24, 24, 24, 24}, true);
    playButton = PictureButton(this, "cmdPlay", 10, {48, 24, 24, 24});
    stopButton = PictureButton(this, "cmdStop", 11, {72, 24, 24, 24});
    nextButton = PictureButton(this, "cmdFF", 12, {96, 24, 24, 24});
    demoBox = SmallCheckBox(this, "chkDEMO", 13, "DEMO", {128, 24, 39, 12});
    debugDisplayBox = SmallCheckBox(this, "chkDebugDisp", 14, "Dbg", {168, 24, 32, 12});
    polyBox = SmallCheckBox(this, "chkPoly", 15, "Poly", {128, 36, 72, 12});

    seekBar = new QScrollBar(Qt::Horizontal, this);
    seekBar->setObjectName(QStringLiteral("hscSeek"));
    seekBar->setGeometry(0, 48, 200, 8);
    // With minimum and maximum both 0 the bar has nowhere to move until a range is set.
    seekBar->setRange(0, 0);
    seekBar->setSingleStep(1);
    seekBar->setPageStep(192);
    seekBar->setFocusPolicy(Qt::NoFocus);

    // These pictures replace the ones PictureButton() looked up under the controls' own names,
    // since the play and record buttons change theirs while the program runs.
    SetPlayPicture(0);
    stopButton->setIcon(QIcon(ButtonPicture("imgIcons3")));
    SetRecordPicture(4);
    // Until the first play request has been served only the open button works.
    for (QToolButton* b : {reloadButton, previousButton, playButton, stopButton, nextButton})
        b->setEnabled(false);
}

void CommandBar::ConnectWidgets() {
    connect(openButton, &QToolButton::clicked, this, [this] { Call(actions_.open); });
    connect(reloadButton, &QToolButton::clicked, this, [this] { Call(actions_.reload); });
    connect(playButton, &QToolButton::clicked, this, [this] { Call(actions_.play); });
    connect(stopButton, &QToolButton::clicked, this, [this] { Call(actions_.stop); });
    connect(nextButton, &QToolButton::clicked, this, [this] { Call(actions_.next); });
    connect(previousButton, &QToolButton::clicked, this, [this] { Call(actions_.previous); });
    connect(recordLoadButton, &QToolButton::clicked, this, [this] { Call(actions_.recordLoad); });
    connect(recordSaveButton, &QToolButton::clicked, this, [this] { Call(actions_.recordSave); });
    connect(openDevicesButton, &QToolButton::clicked, this, [this] { Call(actions_.openDevices); });
    connect(closeDevicesButton, &QToolButton::clicked, this,
            [this] { Call(actions_.closeDevices); });
    // toggled also fires when code changes the button with setChecked(), whereas the clicked
    // signals above do not react to that.
    connect(playListButton, &QToolButton::toggled, this, [this](bool on) {
        if (actions_.playlist)
            actions_.playlist(on);
    });
    // The new state is not passed on, so the action has to read it from the button; the same holds
    // for the record button below.
    connect(userPlayButton, &QToolButton::toggled, this, [this](bool) { Call(actions_.userPlay); });
    connect(userRecordButton, &QToolButton::toggled, this,
            [this](bool) { Call(actions_.userRecord); });
    // While settings are being applied the handler leaves both the option and the user play button
    // alone. Otherwise, ticking the box presses the user play button, which runs the userPlay
    // action if it was up; clearing the box does not release it again.
    connect(demoBox, &QCheckBox::stateChanged, this, [this](int state) {
        if (applyingSettings_)
            return;
        options_.DEMOMode = state != Qt::Unchecked;
        // A demo play is a played one: the player plays and judges the notes itself.
        if (options_.DEMOMode)
            userPlayButton->setChecked(true);
    });
    // Unlike the demo box, this one also acts while settings are being applied. The focus action
    // runs before the option changes.
    connect(debugDisplayBox, &QCheckBox::stateChanged, this, [this](int state) {
        Call(actions_.focusDebugBox);
        options_.DebugDisplay = state != Qt::Unchecked;
    });
    connect(polyBox, &QCheckBox::stateChanged, this, [this](int state) {
        Call(actions_.focusDebugBox);
        if (actions_.poly)
            actions_.poly(state == Qt::Checked);
    });
    // Fires for every change of value, whether the user or code moved the bar. The value is
    // narrowed to 16 bits, so the range set on the bar has to stay within 32767.
    connect(seekBar, &QScrollBar::valueChanged, this, [this](int value) {
        if (actions_.seek)
            actions_.seek(static_cast<int16_t>(value));
    });
}

// The element number completes the file name: 0 gives "imgIcons0". A picture that cannot be loaded
// leaves the button with an empty icon.
void CommandBar::SetPlayPicture(int element) {
    playButton->setIcon(QIcon(ButtonPicture("imgIcons" + std::to_string(element))));
}

void CommandBar::SetRecordPicture(int element) {
    userRecordButton->setIcon(QIcon(ButtonPicture("imgIcons" + std::to_string(element))));
}

// Only the width follows the bar; the top of 48 and height of 8 repeat the values in
// CreateWidgets() and must change together with them.
void CommandBar::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // picCmdBox_Resize: the seek bar takes the bar's whole width.
    seekBar->setGeometry(0, 48, event->size().width(), 8);
}

} // namespace zeltra
