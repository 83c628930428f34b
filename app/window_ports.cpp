#include "app/window_ports.h"

namespace zeltra {

void WindowPlayPort::SetSeekBar(int16_t value) {
    w_.cmdBox->hscSeek->setValue(value);
}

void WindowPlayPort::SetCaption(const std::string& caption) {
    w_.setWindowTitle(QString::fromStdString(caption));
}

void WindowPlayPort::SetStatusLine(const std::string& text) {
    w_.picture1->picTitle->Curtitle(text);
}

void WindowPlayPort::SetRecordControlsEnabled(bool enabled) {
    for (QWidget* control :
         {w_.cmdBox->chkUserRecord, w_.cmdBox->cmdRecSave, w_.cmdBox->cmdRecLoad})
        control->setEnabled(enabled);
}

void WindowPlayPort::EndRecording() {
    w_.cmdBox->chkUserRecord->setChecked(false);
}

void WindowControllerView::SetTransportEnabled(TransportButton button, bool enabled) {
    CommandBar& bar = *w_.cmdBox;
    QToolButton* const buttons[] = {bar.cmdPlay, bar.cmdStop, bar.cmdReload, bar.cmdFF, bar.cmdRew};
    buttons[static_cast<int>(button)]->setEnabled(enabled);
}

void WindowControllerView::SetPlayPicture(int element) {
    w_.cmdBox->SetPlayPicture(element);
}

void WindowControllerView::SetSeekRange(int16_t maximum, int16_t largeChange) {
    w_.cmdBox->hscSeek->setMaximum(maximum);
    w_.cmdBox->hscSeek->setPageStep(largeChange);
}

int16_t WindowControllerView::SeekBarValue() {
    return static_cast<int16_t>(w_.cmdBox->hscSeek->value());
}

void WindowControllerView::SetSeekBarValue(int16_t value) {
    w_.cmdBox->hscSeek->setValue(value);
}

void WindowControllerView::FocusDrawingArea() {
    w_.picDraw->setFocus();
}

void WindowControllerView::FocusDebugBox() {
    w_.picture1->txtStatus->setFocus();
}

std::string WindowControllerView::ChooseChartFile() {
    return OpenFileDialog(&w_, DialogText(kChartFileFilter, dialogs_.language),
                          dialogs_.StartFolder(), dialogs_.language);
}

void WindowControllerView::UpdateSongInfo() {
    w_.picture1->picTitle->UpdateSongInfo(chart_.header);
}

void WindowControllerView::ClearSongInfo() {
    w_.picture1->picTitle->ClearSongInfo();
    // The caption, tool tip and pop-up item of a start-up, before any chart.
    w_.setWindowTitle(
        QString::fromUtf8(kProductCaption.data(), static_cast<qsizetype>(kProductCaption.size())));
    tray_.ModifyIcon("Zeltrix");
    tray_.SetTitleItem(std::string());
}

void WindowControllerView::Curtitle(const std::string& text) {
    w_.picture1->picTitle->Curtitle(text);
}

void WindowControllerView::CloseMainWindow() {
    w_.close();
}

void WindowLogSink::AppendLine(const std::string& line) {
    w_.picture1->txtStatus->AppendLine(line);
    w_.picture1->picTitle->Curtitle(line);
}

void WindowLogSink::ReplaceText(const std::string& text) {
    w_.picture1->txtStatus->ReplaceText(text);
}

void WindowLogSink::SetCaption(const std::string& caption, const std::string& menuItem) {
    w_.setWindowTitle(QString::fromStdString(caption));
    tray_.ModifyIcon(menuItem);
    tray_.SetTitleItem(menuItem);
}

} // namespace zeltra
