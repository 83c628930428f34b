/*
 * Lays out a fixed bar of buttons, boxes and a seek bar, and turns their signals into calls of the
 * actions it was given. The constructor creates all controls first and connects them afterwards,
 * so the starting values set during creation trigger no action. DEMO and debug display are written
 * straight to the shared options, while the rest is left to the callbacks. Outside code reaches
 * the controls through the public pointers, and the pictures for playing and recording are
 * switched from there.
 */
#include "app/command_bar.h"

#include "app/button_pictures.h"

#include <QResizeEvent>

namespace zeltra {

namespace {

// A tag of 0 or less sets no property, so a control without the property has no tag.
void Tag(QWidget* control, const char* name, int tag) {
    control->setObjectName(QString::fromLatin1(name));
    if (tag > 0)
        control->setProperty("tag", tag);
}

QToolButton* PictureButton(QWidget* parent, const char* name, int tag, QRect at,
                           bool checkable = false) {
    auto* button = new QToolButton(parent);
    Tag(button, name, tag);
    button->setGeometry(at);
    // The picture gets a 2-pixel margin on each side: a 24 x 24 button shows a 20 x 20 icon.
    button->setIconSize(QSize(at.width() - 4, at.height() - 4));
    button->setIcon(QIcon(ButtonPicture(name)));
    button->setCheckable(checkable);
    button->setAutoRaise(false);
    // The buttons never take the keyboard focus, so a click leaves it where it was.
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

// An empty std::function throws when called; this check is what makes unset actions harmless.
void Call(const std::function<void()>& action) {
    if (action)
        action();
}

} // namespace

// applyingSettings is kept as a reference, so the DEMO handler sees its value at the time of each
// change. Both it and the options must outlive the bar.
CommandBar::CommandBar(PlayOptions& options, const bool& applyingSettings,
                       CommandBarActions actions, QWidget* parent)
    : QWidget(parent), options_(options), applyingSettings_(applyingSettings),
      actions_(std::move(actions)) {
    setObjectName(QStringLiteral("picCmdBox"));
    CreateWidgets();
    ConnectWidgets();
}

// The controls are placed in pixels: two rows of 24 and the seek bar at 48, 8 high. Each has the
// bar as its parent, which deletes it, so the raw pointers need no cleanup.
void CommandBar::CreateWidgets() {
    cmdOpen = PictureButton(this, "cmdOpen", 1, {0, 0, 24, 24});
    cmdReload = PictureButton(this, "cmdReload", 2, {24, 0, 24, 24});
    chkPlaylist = PictureButton(this, "chkPlaylist", 3, {56, 0, 24, 24}, true);
    cmdDDInit = new QToolButton(this);
    Tag(cmdDDInit, "cmdDDInit", 16);
    cmdDDInit->setText(QStringLiteral("Init"));
    cmdDDInit->setGeometry(96, 0, 24, 12);
    cmdDDRelease = new QToolButton(this);
    Tag(cmdDDRelease, "cmdDDRelease", 17);
    cmdDDRelease->setText(QStringLiteral("Rel"));
    cmdDDRelease->setGeometry(96, 12, 24, 12);
    for (QToolButton* small : {cmdDDInit, cmdDDRelease}) {
        QFont font = small->font();
        font.setPixelSize(8);
        small->setFont(font);
        small->setFocusPolicy(Qt::NoFocus);
    }
    chkUserPlay = PictureButton(this, "chkUserPlay", 5, {128, 0, 24, 24}, true);
    cmdRecLoad = PictureButton(this, "cmdRecLoad", 6, {152, 0, 24, 24});
    cmdRecSave = PictureButton(this, "cmdRecSave", 7, {176, 0, 24, 24});

    cmdRew = PictureButton(this, "cmdRew", 8, {0, 24, 24, 24});
    chkUserRecord = PictureButton(this, "chkUserRecord", 9, {24, 24, 24, 24}, true);
    cmdPlay = PictureButton(this, "cmdPlay", 10, {48, 24, 24, 24});
    cmdStop = PictureButton(this, "cmdStop", 11, {72, 24, 24, 24});
    cmdFF = PictureButton(this, "cmdFF", 12, {96, 24, 24, 24});
    chkDEMO = SmallCheckBox(this, "chkDEMO", 13, "DEMO", {128, 24, 39, 12});
    chkDebugDisp = SmallCheckBox(this, "chkDebugDisp", 14, "Dbg", {168, 24, 32, 12});
    chkPoly = SmallCheckBox(this, "chkPoly", 15, "Poly", {128, 36, 72, 12});

    hscSeek = new QScrollBar(Qt::Horizontal, this);
    hscSeek->setObjectName(QStringLiteral("hscSeek"));
    hscSeek->setGeometry(0, 48, 200, 8);
    // An empty range holds the seek bar at 0 until a real length is set. The page step of 192 is
    // the jump for a click beside the thumb.
    hscSeek->setRange(0, 0);
    hscSeek->setSingleStep(1);
    hscSeek->setPageStep(192);
    hscSeek->setFocusPolicy(Qt::NoFocus);

    SetPlayPicture(0);
    cmdStop->setIcon(QIcon(ButtonPicture("imgIcons3")));
    SetRecordPicture(4);
    // Until the first play request has been served only the open button works.
    for (QToolButton* b : {cmdReload, cmdRew, cmdPlay, cmdStop, cmdFF})
        b->setEnabled(false);
}

// Plain buttons use clicked, which setChecked does not raise. The checkable ones use toggled,
// which also fires when code changes them, so setting chkPlaylist from elsewhere shows or hides
// the list just as a click does.
void CommandBar::ConnectWidgets() {
    connect(cmdOpen, &QToolButton::clicked, this, [this] { Call(actions_.open); });
    connect(cmdReload, &QToolButton::clicked, this, [this] { Call(actions_.reload); });
    connect(cmdPlay, &QToolButton::clicked, this, [this] { Call(actions_.play); });
    connect(cmdStop, &QToolButton::clicked, this, [this] { Call(actions_.stop); });
    connect(cmdFF, &QToolButton::clicked, this, [this] { Call(actions_.next); });
    connect(cmdRew, &QToolButton::clicked, this, [this] { Call(actions_.previous); });
    connect(cmdRecLoad, &QToolButton::clicked, this, [this] { Call(actions_.recordLoad); });
    connect(cmdRecSave, &QToolButton::clicked, this, [this] { Call(actions_.recordSave); });
    connect(cmdDDInit, &QToolButton::clicked, this, [this] { Call(actions_.devicesInit); });
    connect(cmdDDRelease, &QToolButton::clicked, this, [this] { Call(actions_.devicesRelease); });
    connect(chkPlaylist, &QToolButton::toggled, this, [this](bool on) {
        if (actions_.playlist)
            actions_.playlist(on);
    });
    connect(chkUserPlay, &QToolButton::toggled, this, [this](bool) { Call(actions_.userPlay); });
    connect(chkUserRecord, &QToolButton::toggled, this,
            [this](bool) { Call(actions_.userRecord); });
    // While settings are being applied the handler leaves both the option and chkUserPlay alone,
    // so a stored DEMO box cannot override a stored play box.
    connect(chkDEMO, &QCheckBox::stateChanged, this, [this](int state) {
        if (applyingSettings_)
            return;
        // Turning DEMO on also checks chkUserPlay, which runs the userPlay action if the box was
        // off. Turning DEMO off leaves chkUserPlay checked.
        options_.DEMOMode = state != Qt::Unchecked;
        // A demo play is a played one: the player plays and judges the notes itself.
        if (options_.DEMOMode)
            chkUserPlay->setChecked(true);
    });
    // The focus moves before the option changes.
    connect(chkDebugDisp, &QCheckBox::stateChanged, this, [this](int state) {
        Call(actions_.focusDebugBox);
        options_.DebugDisplay = state != Qt::Unchecked;
    });
    connect(chkPoly, &QCheckBox::stateChanged, this, [this](int state) {
        Call(actions_.focusDebugBox);
        if (actions_.poly)
            actions_.poly(state == Qt::Checked);
    });
    // Fires for changes made by code as well as by the user. The value is narrowed to 16 bits, so
    // the bar's range has to stay within 32767.
    connect(hscSeek, &QScrollBar::valueChanged, this, [this](int value) {
        if (actions_.seek)
            actions_.seek(static_cast<int16_t>(value));
    });
}

// The number is part of the picture's name: 1 loads "imgIcons1". If the picture is missing, the
// button loses its icon but still works.
void CommandBar::SetPlayPicture(int element) {
    cmdPlay->setIcon(QIcon(ButtonPicture("imgIcons" + std::to_string(element))));
}

void CommandBar::SetRecordPicture(int element) {
    chkUserRecord->setIcon(QIcon(ButtonPicture("imgIcons" + std::to_string(element))));
}

// The new width comes from the event; the other controls keep their fixed places.
void CommandBar::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // picCmdBox_Resize: the seek bar takes the bar's whole width.
    hscSeek->setGeometry(0, 48, event->size().width(), 8);
}

} // namespace zeltra
