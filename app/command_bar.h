#pragma once
// picCmdBox: the transport buttons, the play list, play and record boxes, the DEMO, debug and
// Poly boxes, the device buttons and the seek bar.

#include "engine/play_options.h"

#include <QCheckBox>
#include <QScrollBar>
#include <QToolButton>
#include <QWidget>

#include <functional>

namespace zeltra {

// What the bar's controls ask of the rest of the window. Empty calls do nothing.
struct CommandBarActions {
    std::function<void()> open, reload, play, stop, next, previous;
    std::function<void(bool shown)> playlist;
    std::function<void()> userPlay; // userPlayButton changed
    std::function<void()> userRecord, recordLoad, recordSave;
    std::function<void()> openDevices, closeDevices;
    std::function<void(bool on)> poly;
    std::function<void()> focusDebugBox;
    std::function<void(int16_t value)> seek;
};

class CommandBar final : public QWidget {
public:
    CommandBar(PlayOptions& options, const bool& applyingSettings, CommandBarActions actions,
               QWidget* parent);

    QToolButton* openButton = nullptr;
    QToolButton* reloadButton = nullptr;
    QToolButton* playListButton = nullptr;
    QToolButton* userPlayButton = nullptr;
    QToolButton* recordLoadButton = nullptr;
    QToolButton* recordSaveButton = nullptr;
    QToolButton* previousButton = nullptr;
    QToolButton* userRecordButton = nullptr;
    QToolButton* playButton = nullptr;
    QToolButton* stopButton = nullptr;
    QToolButton* nextButton = nullptr;
    QCheckBox* demoBox = nullptr;
    QCheckBox* debugDisplayBox = nullptr;
    QCheckBox* polyBox = nullptr;
    QToolButton* openDevicesButton = nullptr;
    QToolButton* closeDevicesButton = nullptr;
    QScrollBar* seekBar = nullptr;

    // imgIcons element shown on playButton (0 idle, 1 playing) and on userRecordButton (4, 5).
    void SetPlayPicture(int element);
    void SetRecordPicture(int element);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void CreateWidgets();
    void ConnectWidgets();

    PlayOptions& options_;
    const bool& applyingSettings_;
    CommandBarActions actions_;
};

} // namespace zeltra
