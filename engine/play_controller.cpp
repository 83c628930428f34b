#include "engine/play_controller.h"

#include "chart/chart_loader.h"
#include "chart/units.h"
#include "engine/play_clock.h"
#include "engine/play_loop.h"
#include "engine/score_report.h"

#include <algorithm>
#include <cmath>

namespace zeltra {

namespace {

// How often the wait for the next entry looks at the clock.
constexpr int32_t kNextCheckMs = 100;

} // namespace

void PlayController::RequestPlay(const std::string& path) {
    StopWaiting();
    ++requestCount_;
    RequestStop(s_.flags);
    requested_ = path;
    ports_.timer.Enable();
}

void PlayController::OpenClicked() {
    ports_.view.FocusDebugBox();
    const std::string path = ports_.view.ChooseChartFile();
    if (!path.empty())
        RequestPlay(path);
}

void PlayController::PlayClicked() {
    ports_.view.FocusDrawingArea();
    // The load under way plays its chart when it is done.
    if (s_.flags.Playing || loading_)
        return;
    if (waitingForNext_) {
        StopWaiting();
        const uint32_t before = requestCount_;
        ports_.list.ListNext();
        if (requestCount_ != before)
            return;
        // Nothing comes next in the list: the button plays the chart again, as always.
    }
    // The chart last requested plays, loaded first when it is not the loaded one.
    double target = s_.seekBar.ToPosition(ports_.view.SeekBarValue());
    Seek(s_, target, true);
    ports_.timer.Enable();
}

void PlayController::StopClicked() {
    // The play loop ends at its next pass; with StopRequest set nothing follows it. A list
    // waiting for its next entry stops there too.
    StopWaiting();
    RequestStop(s_.flags);
    ports_.view.SetPlayPicture(0);
}

void PlayController::ReloadClicked() {
    ports_.view.FocusDrawingArea();
    StopWaiting();
    RequestStop(s_.flags);
    s_.chart.header.ChartPath.clear();
    ports_.timer.Enable();
}

void PlayController::SeekBarChanged(int16_t value) {
    if (s_.flags.SeekBarSilent)
        return;
    double target = s_.seekBar.ToPosition(value);
    Seek(s_, target, true);
    s_.ports.frame.DrawFrame(s_.clock.NextObject);
}

bool PlayController::LoadRequested() {
    ControllerView& view = ports_.view;
    Chart& chart = s_.chart;
    view.Curtitle("Now Loading...");
    view.ShowStagePicture(requested_);
    for (size_t i = 0; i < chart.Wav.size(); ++i) {
        chart.Bmp[i].Surface.reset();
        chart.Wav[i].Buffer.reset();
    }
    // The request is being served: from here on a stop or another request (the load lets the
    // window's events run while its files decode) calls the load off.
    s_.flags.StopRequest = false;
    loading_ = true;
    const int result = ports_.loadChart ? ports_.loadChart(requested_) : -1;
    loading_ = false;
    if (result != 1)
        view.HideStagePicture();
    if (result == kLoadCalledOff) {
        // Nothing of it stays: asked for again, the chart is read again.
        view.ClearSongInfo();
        chart.header.ChartPath.clear();
        view.SetPlayPicture(0);
        return false;
    }
    if (result != 1) {
        // The chart shown before is gone with its sounds and pictures: nothing may name it.
        view.ClearSongInfo();
        // Its sounds and pictures are released: asked for again, it must be read again.
        chart.header.ChartPath.clear();
        s_.ports.log.WriteLog("BMS load error: " + requested_);
        view.SetPlayPicture(0);
        view.SetTransportEnabled(TransportButton::Play, false);
        view.SetTransportEnabled(TransportButton::Stop, false);
        view.SetTransportEnabled(TransportButton::Reload, false);
        return false;
    }
    view.UpdateSongInfo();
    s_.seekBar = SeekBarScale::ForLength(chart.Objects.back().Position);
    const auto largeChange = static_cast<int16_t>(std::max<int32_t>(
        1, static_cast<int32_t>(std::nearbyint(double(kUnitsPerMeasure) / s_.seekBar.Unit))));
    view.SetSeekRange(s_.seekBar.Maximum, largeChange);
    view.SetSeekBarValue(0);
    LogHeader();
    // A stop or another request came as the load ended: the chart stays loaded, unplayed.
    if (s_.flags.StopRequest) {
        view.HideStagePicture();
        view.SetPlayPicture(0);
        return false;
    }
    return true;
}

void PlayController::LogHeader() {
    const ChartSummary& h = s_.chart.header;
    Log& log = s_.ports.log;
    log.WriteLog("* genre:" + h.Genre);
    log.WriteLog("* title:" + h.Title);
    log.WriteLog("* artist:" + h.Artist);
    log.WriteLog("* player:" + std::to_string(h.Player));
    log.WriteLog("* playlevel:" + std::to_string(h.PlayLevel) + ", rank:" + std::to_string(h.Rank));
    log.WriteLog("* bpm:" + SingleText(h.Bpm));
    log.WriteLog("----------------");
}

void PlayController::TimerTick() {
    ControllerView& view = ports_.view;
    ports_.timer.Disable();
    if (s_.flags.Playing)
        return;
    StopWaiting();
    view.SetTransportEnabled(TransportButton::Play, true);
    view.SetPlayPicture(1);
    for (TransportButton b : {TransportButton::Stop, TransportButton::Next,
                              TransportButton::Previous, TransportButton::Reload})
        view.SetTransportEnabled(b, true);

    if (requested_ != s_.chart.header.ChartPath && !LoadRequested())
        return;

    s_.clock.BgaLayer = -1;
    s_.clock.BgaBase = -1;
    if (ports_.link.EditorLinked())
        ports_.link.Send("PLENGTH " + std::to_string(s_.chart.header.LengthMs));
    s_.ports.frame.ComposeBga();
    double target = s_.seekBar.ToPosition(view.SeekBarValue());
    Seek(s_, target, true);
    s_.ports.window.SetRecordControlsEnabled(false);
    ports_.list.ListUpdateNow();
    // The play's first frame takes the drawing area.
    view.HideStagePicture();

    PlayLoop(s_);

    view.SetSeekBarValue(0);
    view.SetPlayPicture(0);
    if (!s_.flags.StopRequest)
        MoveOn();
    // The rewind above redrew the status line: the score stands there until the next play.
    ShowPlayResult(s_);
    s_.ports.events.PumpEvents();
}

void PlayController::MoveOn() {
    if (QuitAfterPlay)
        ports_.view.CloseMainWindow();
    else if (ports_.link.EditorLinked())
        ports_.link.Send("PNEXT");
    else if (s_.options.UserPlay && !s_.options.DEMOMode)
        WaitForNext();
    else
        ports_.list.ListNext();
}

void PlayController::WaitForNext() {
    waitingForNext_ = true;
    waitStartTick_ = s_.ports.ticks.Ticks();
    // Always armed: a pause set on the Other page during the wait still counts.
    ports_.nextTimer.Start(kNextCheckMs, [this] { NextTimerTick(); });
}

void PlayController::StopWaiting() {
    if (!waitingForNext_)
        return;
    waitingForNext_ = false;
    ports_.nextTimer.Stop();
}

void PlayController::NextTimerTick() {
    const int64_t pauseMs = int64_t{s_.options.NextAfter} * 1000;
    if (!waitingForNext_ || pauseMs <= 0)
        return;
    if (TicksSince(s_.ports.ticks.Ticks(), waitStartTick_) < pauseMs)
        return;
    StopWaiting();
    ports_.list.ListNext();
}

} // namespace zeltra
