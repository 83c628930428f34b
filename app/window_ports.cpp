/*
 * Carries calls from the play, the controller and the log through to the main window's widgets and
 * the tray menu. The three classes reach the same widgets, so a window caption or title line set
 * through one replaces what another has set. StagePicture keeps the last picture read between
 * calls, and both the song information and the stage overlay draw on it.
 */
#include "app/window_ports.h"

#include "app/header_picture.h"
#include "chart/chart_summary_reader.h"

namespace zeltra {

void WindowPlayPort::SetSeekBar(int16_t value) {
    w_.commandBar->seekBar->setValue(value);
}

void WindowPlayPort::SetCaption(const std::string& caption) {
    w_.setWindowTitle(QString::fromStdString(caption));
}

void WindowPlayPort::SetStatusLine(const std::string& text) {
    w_.titlePanel->songInfo->Curtitle(text);
}

void WindowPlayPort::SetRecordControlsEnabled(bool enabled) {
    for (QWidget* control : {w_.commandBar->userRecordButton, w_.commandBar->recordSaveButton,
                             w_.commandBar->recordLoadButton})
        control->setEnabled(enabled);
}

void WindowPlayPort::EndRecording() {
    w_.commandBar->userRecordButton->setChecked(false);
}

void WindowControllerView::SetTransportEnabled(TransportButton button, bool enabled) {
    CommandBar& bar = *w_.commandBar;
    // Indexed by the value of TransportButton, so the order must match that of its enumerators,
    // and a new enumerator needs an entry here.
    QToolButton* const buttons[] = {bar.playButton, bar.stopButton, bar.reloadButton,
                                    bar.nextButton, bar.previousButton};
    buttons[static_cast<int>(button)]->setEnabled(enabled);
}

void WindowControllerView::SetPlayPicture(int element) {
    w_.commandBar->SetPlayPicture(element);
}

// Lowering the maximum below the bar's present value makes Qt pull the value down with it.
void WindowControllerView::SetSeekRange(int16_t maximum, int16_t largeChange) {
    w_.commandBar->seekBar->setMaximum(maximum);
    w_.commandBar->seekBar->setPageStep(largeChange);
}

int16_t WindowControllerView::SeekBarValue() {
    // The bar works in int; SetSeekRange takes its maximum as int16_t, so values up to it survive
    // the cast.
    return static_cast<int16_t>(w_.commandBar->seekBar->value());
}

void WindowControllerView::SetSeekBarValue(int16_t value) {
    w_.commandBar->seekBar->setValue(value);
}

void WindowControllerView::FocusDrawingArea() {
    w_.drawingArea->setFocus();
}

void WindowControllerView::FocusDebugBox() {
    w_.titlePanel->debugBox->setFocus();
}

std::string WindowControllerView::ChooseChartFile() {
    return OpenFileDialog(&w_, DialogText(kChartFileFilter, dialogs_.language),
                          dialogs_.StartFolder(), dialogs_.language);
}

void WindowControllerView::UpdateSongInfo() {
    w_.titlePanel->songInfo->UpdateSongInfo(
        chart_.header, chart_.details,
        StagePicture(chart_.header.ChartPath, chart_.details.StageFile));
    // Called last, so that a listener finds the new chart already shown.
    if (onSongInfo)
        onSongInfo();
}

void WindowControllerView::ClearSongInfo() {
    w_.titlePanel->songInfo->ClearSongInfo();
    // The caption, tool tip and pop-up item of a start-up, before any chart.
    w_.setWindowTitle(
        QString::fromUtf8(kProductCaption.data(), static_cast<qsizetype>(kProductCaption.size())));
    tray_.ModifyIcon("Zeltrix");
    tray_.SetTitleItem(std::string());
}

// Remembers one picture under its chart path and name. Asking again for the same pair does not
// read the file again, even if it has changed, until another pair has been asked for. The
// reference is to the member, so the next call may replace the picture behind it; a caller that
// wants to keep it needs a copy.
const QImage& WindowControllerView::StagePicture(const std::string& chartPath,
                                                 const std::string& name) {
    if (chartPath != stageChart_ || name != stageName_) {
        stageChart_ = chartPath;
        stageName_ = name;
        stagePicture_ = ReadHeaderPicture(chartPath, name);
    }
    return stagePicture_;
}

void WindowControllerView::ShowStagePicture(const std::string& chartPath) {
    // The load has not read the header yet: a quick read of it names the picture.
    ChartSummary header;
    ChartDetails details;
    // UpdateSongInfo finds this picture already read if it asks with the same path and name. After
    // a failed header read the empty names replace the remembered pair, so the previous chart's
    // picture is not shown for this one.
    const QImage& picture = loadBMS(chartPath, header, details)
                                ? StagePicture(chartPath, details.StageFile)
                                : StagePicture(std::string(), std::string());
    if (stage)
        stage->Present(picture);
}

void WindowControllerView::HideStagePicture() {
    if (stage)
        stage->Dismiss();
}

void WindowControllerView::Curtitle(const std::string& text) {
    w_.titlePanel->songInfo->Curtitle(text);
}

void WindowControllerView::CloseMainWindow() {
    w_.close();
}

// The debug box collects the lines, while the title line shows just the latest one.
void WindowLogSink::AppendLine(const std::string& line) {
    w_.titlePanel->debugBox->AppendLine(line);
    w_.titlePanel->songInfo->Curtitle(line);
}

void WindowLogSink::ReplaceText(const std::string& text) {
    w_.titlePanel->debugBox->ReplaceText(text);
}

// The tray's tool tip and its pop-up item share one text; the window has its own.
void WindowLogSink::SetCaption(const std::string& caption, const std::string& menuItem) {
    w_.setWindowTitle(QString::fromStdString(caption));
    tray_.ModifyIcon(menuItem);
    tray_.SetTitleItem(menuItem);
}

} // namespace zeltra
