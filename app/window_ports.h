#pragma once
// The engine's window ports on the main window: what a play, the controller and the log do to
// its controls.

#include "app/file_dialogs.h"
#include "app/main_window.h"
#include "app/stage_view.h"
#include "app/tray_menu.h"
#include "base/log_service.h"
#include "chart/chart.h"
#include "engine/engine_ports.h"
#include "engine/play_controller.h"

namespace zeltra {

// The frame drawer a session is built with before the renderer that draws for it exists (the
// renderer needs the session first).
class DeferredFrameDrawer final : public FrameDrawer {
public:
    FrameDrawer* target = nullptr;
    void DrawFrame(int32_t startIndex) override {
        if (target)
            target->DrawFrame(startIndex);
    }
    int32_t FieldHeight() override { return target ? target->FieldHeight() : 0; }
    void ComposeBga() override {
        if (target)
            target->ComposeBga();
    }
    void DrawSoundMonitor(const PlayingSound* sounds, int count) override {
        if (target)
            target->DrawSoundMonitor(sounds, count);
    }
};

class WindowPlayPort final : public PlayWindow {
public:
    explicit WindowPlayPort(MainWindow& window) : w_(window) {}
    void SetSeekBar(int16_t value) override;
    void SetCaption(const std::string& caption) override;
    void SetStatusLine(const std::string& text) override;
    void SetRecordControlsEnabled(bool enabled) override;
    void EndRecording() override;

private:
    MainWindow& w_;
};

class WindowControllerView final : public ControllerView {
public:
    WindowControllerView(MainWindow& window, TrayMenu& tray, const Chart& chart,
                         const DialogContext& dialogs)
        : w_(window), tray_(tray), chart_(chart), dialogs_(dialogs) {}
    void SetTransportEnabled(TransportButton button, bool enabled) override;
    void SetPlayPicture(int element) override;
    void SetSeekRange(int16_t maximum, int16_t largeChange) override;
    int16_t SeekBarValue() override;
    void SetSeekBarValue(int16_t value) override;
    void FocusDrawingArea() override;
    void FocusDebugBox() override;
    std::string ChooseChartFile() override;
    void UpdateSongInfo() override;
    void ClearSongInfo() override;
    void Curtitle(const std::string& text) override;
    void CloseMainWindow() override;
    void ShowStagePicture(const std::string& chartPath) override;
    void HideStagePicture() override;

    // After the song information of a loaded chart is drawn.
    std::function<void()> onSongInfo;
    // Where the title picture shows during a load; none: only the song information shows it.
    StageView* stage = nullptr;

private:
    // The title picture of `chartPath` as named by `name`, read once for its load and its song
    // information.
    const QImage& StagePicture(const std::string& chartPath, const std::string& name);

    MainWindow& w_;
    TrayMenu& tray_;
    const Chart& chart_;
    const DialogContext& dialogs_;
    std::string stageChart_;
    std::string stageName_;
    QImage stagePicture_;
};

// The debug box, the status line, the caption, the tray tip and the pop-up's first item.
class WindowLogSink final : public LogSink {
public:
    WindowLogSink(MainWindow& window, TrayMenu& tray) : w_(window), tray_(tray) {}
    void AppendLine(const std::string& line) override;
    void ReplaceText(const std::string& text) override;
    void SetCaption(const std::string& caption, const std::string& menuItem) override;

private:
    MainWindow& w_;
    TrayMenu& tray_;
};

} // namespace zeltra
