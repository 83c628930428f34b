#pragma once
// The one place where a chart is loaded and played. Every way of asking for a chart ends in
// the same request: name the chart, set StopRequest, arm the play timer. The timer's tick,
// once no play runs, loads the chart when it is not the loaded one, prepares the play, runs
// the play loop and moves on to what follows a play that ended by itself.
//
// A load lets the window's events run while its files decode: a stop or another request made
// meanwhile calls it off, and the play button waits for it.
//
// After a play the user played (playable mode, no demo) the play list does not move on at
// once: the player needs a moment. It waits for the user (play, or any request) or for the
// NextAfter pause, timed on the session's tick source.

#include "engine/play_session.h"

#include <cstdint>
#include <functional>
#include <string>

namespace zeltra {

enum class TransportButton { Play, Stop, Reload, Next, Previous };

// The main window's parts the controller drives.
class ControllerView {
public:
    virtual ~ControllerView() = default;
    virtual void SetTransportEnabled(TransportButton button, bool enabled) = 0;
    // imgIcons element on cmdPlay: 0 while nothing plays, 1 while a play is prepared or runs.
    virtual void SetPlayPicture(int element) = 0;
    virtual void SetSeekRange(int16_t maximum, int16_t largeChange) = 0;
    virtual int16_t SeekBarValue() = 0;
    // Runs the seek bar's change action when the value changes.
    virtual void SetSeekBarValue(int16_t value) = 0;
    virtual void FocusDrawingArea() = 0;
    virtual void FocusDebugBox() = 0;
    // The chart file dialog; empty when cancelled.
    virtual std::string ChooseChartFile() = 0;
    virtual void UpdateSongInfo() = 0;
    // The title picture and the window's caption name no chart: the one shown is gone.
    virtual void ClearSongInfo() = 0;
    virtual void Curtitle(const std::string& text) = 0;
    // Closing the main window shuts the program down.
    virtual void CloseMainWindow() = 0;
    // The chart's own title picture (#STAGEFILE) over the drawing area, from the start of its
    // load until its play begins, or until the load fails or is called off. A window without
    // a drawing area shows nothing.
    virtual void ShowStagePicture(const std::string& chartPath) { (void)chartPath; }
    virtual void HideStagePicture() {}
};

// timPlay: a 1-ms window timer whose tick runs the controller's TimerTick.
class RequestTimer {
public:
    virtual ~RequestTimer() = default;
    virtual void Enable() = 0;
    virtual void Disable() = 0;
};

// The play list as the controller moves through it.
class PlayListSteps {
public:
    virtual ~PlayListSteps() = default;
    virtual void ListNext() = 0;
    virtual void ListPrev() = 0;
    virtual void ListUpdateNow() = 0;
};

// A linked chart editor.
class EditorLink {
public:
    virtual ~EditorLink() = default;
    virtual bool EditorLinked() = 0;
    virtual void Send(const std::string& text) = 0;
};

// Nothing in the list, no editor: what the controller has until those parts exist.
class NoPlayList final : public PlayListSteps {
public:
    void ListNext() override {}
    void ListPrev() override {}
    void ListUpdateNow() override {}
};
class NoEditorLink final : public EditorLink {
public:
    bool EditorLinked() override { return false; }
    void Send(const std::string&) override {}
};

struct ControllerPorts {
    ControllerView& view;
    RequestTimer& timer;
    // Runs the wait for the next play list entry after a play the user played.
    PeriodicTimer& nextTimer;
    PlayListSteps& list;
    EditorLink& link;
    // LoadChart with the devices' resources: 1 loaded, 0 no objects, -1 no such file,
    // kLoadCalledOff when StopRequest was set while it waited for the chart's files.
    std::function<int(const std::string& path)> loadChart;
};

class PlayController {
public:
    PlayController(PlaySession& session, ControllerPorts ports) : s_(session), ports_(ports) {}

    // The three steps every requester takes.
    void RequestPlay(const std::string& path);

    // Transport buttons.
    void OpenClicked();
    void PlayClicked();
    void StopClicked();
    void ReloadClicked();
    void NextClicked() { ports_.list.ListNext(); }
    void PreviousClicked() { ports_.list.ListPrev(); }
    // The play list waits for the user before its next entry.
    bool WaitingForNext() const { return waitingForNext_; }
    // The seek bar's change action.
    void SeekBarChanged(int16_t value);

    // The tick of timPlay; only its own timer calls it.
    void TimerTick();

    const std::string& RequestedPath() const { return requested_; }
    // Set by the command line: close the program after a play that ended by itself.
    bool QuitAfterPlay = false;

private:
    bool LoadRequested();
    void LogHeader();
    void MoveOn();
    void WaitForNext();
    void StopWaiting();
    void NextTimerTick();

    PlaySession& s_;
    ControllerPorts ports_;
    std::string requested_; // the tag of timPlay
    // Counts play requests, so the play button can tell whether the list had a next entry.
    uint32_t requestCount_ = 0;
    bool waitingForNext_ = false;
    bool loading_ = false;
    int32_t waitStartTick_ = 0;
};

} // namespace zeltra
