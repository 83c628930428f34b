/*
 * Turns mouse events on the playing surface into pad sounds, chart scrubbing or panel changes.
 * Points are first converted to frame pixels, except for the panels, which use the surface's own.
 * In a scrub, Down sets PlayHeld and the drag origin, Move shifts the clock's position and the
 * seek bar, and Up seeks to where the bar stands.
 */
#include "app/playfield_mouse.h"

#include "app/display_mode.h"
#include "app/main_window.h"
#include "app/window_state.h"
#include "chart/numbers.h"
#include "engine/play_clock.h"
#include "engine/play_session.h"

#include <algorithm>
#include <cmath>

namespace zeltra {

int PadSlotAt(double x, double y, int slotCount) {
    const int32_t px = ToWhole32Clamped(x);
    const int32_t py = ToWhole32Clamped(y);
    if (px < 0 || py < 0)
        return -1;
    // Row times 16 plus column: (20, 35) is row 2, column 1, so slot 33.
    if (slotCount <= kHexSlotCount)
        return 16 * (py / 16) + px / 16;
    // The cell whose left edge (i x 256 / 36, whole pixels) is the last one not right of x.
    const auto cell = [](int32_t p) { return static_cast<int>((int64_t{36} * p + 35) / 256); };
    // Cell 1 starts at 256 / 36 = 7.1, whole pixel 7: p = 6 gives 251 / 256 = 0, p = 7 gives 287 /
    // 256 = 1. The 64-bit product keeps a clamped, very large p from overflowing.
    return 36 * cell(py) + cell(px);
}

double ScrubbedPosition(double current, double dy, double hiSpeed, double last) {
    // At hiSpeed 2, 30 pixels down move the position 15 forward. At 0 there is no scale to divide
    // by, so the position stays, apart from the clamp.
    const double moved = hiSpeed != 0 ? current + dy / hiSpeed : current;
    // std::clamp needs its upper bound not below the lower one, hence the max for a negative last.
    return std::clamp(moved, 0.0, std::max(last, 0.0));
}

void PlayfieldMouse::PlayPad(double x, double y, bool restart) {
    const Chart& chart = ports_.session.chart;
    const int slot = PadSlotAt(x, y, chart.SlotCount);
    // PadSlotAt doesn't limit its result to the chart's slots, so the range is tested before Wav
    // is indexed.
    if (slot < 0 || slot >= chart.SlotCount || !chart.Wav[static_cast<size_t>(slot)].Buffer)
        return;
    EngineSound& sound = ports_.sound;
    if (!restart && sound.SoundPlaying(slot))
        return;
    sound.StartSound(slot, 0);
}

QPointF PlayfieldMouse::InFrame(double x, double y) const {
    // The full-screen view hands its points over in frame pixels already.
    if (ports_.display.FullScreen())
        return {x, y};
    return ports_.window.drawingArea->InFrame({x, y});
}

void PlayfieldMouse::Down(bool left, double x, double y) {
    if (!left)
        return;
    const QPointF at = InFrame(x, y);
    if (ports_.session.options.PolMode) {
        PlayPad(at.x(), at.y(), true);
        return;
    }
    PlaySession& s = ports_.session;
    s.flags.PlayHeld = true;
    dragOrigin_ = ToWhole32Clamped(at.y());
    ports_.window.commandBar->seekBar->setValue(s.seekBar.ToValue(s.clock.CurrentPosition));
}

void PlayfieldMouse::Move(bool left, double x, double y) {
    if (ports_.windowState.AutoHide) {
        if (ports_.display.FullScreen())
            return;
        AutoHide(x, y);
    }
    if (!left)
        return;
    // The panels answer to the drawing area's own pixels, the chart to the frame's.
    const QPointF at = InFrame(x, y);
    if (ports_.session.options.PolMode) {
        PlayPad(at.x(), at.y(), false);
        return;
    }
    PlaySession& s = ports_.session;
    if (!s.flags.PlayHeld)
        return;
    // Without objects the range shrinks to 0, which holds the position at the start.
    const double last = s.chart.Objects.empty() ? 0 : s.chart.Objects.back().Position;
    s.clock.CurrentPosition = ScrubbedPosition(s.clock.CurrentPosition, at.y() - dragOrigin_,
                                               ports_.session.options.HiSpeed, last);
    // The origin follows the mouse, so each move adds just the distance since the previous one.
    dragOrigin_ = ToWhole32Clamped(at.y());
    ports_.window.commandBar->seekBar->setValue(s.seekBar.ToValue(s.clock.CurrentPosition));
}

void PlayfieldMouse::Up(bool left) {
    PlaySession& s = ports_.session;
    // A release with no scrub under way, as after a pad click, must not seek.
    if (!left || !s.flags.PlayHeld)
        return;
    s.flags.PlayHeld = false;
    // The target is read back from the bar, so the play resumes at a position the bar can express,
    // not at the clock's exact scrubbed one.
    double target =
        s.seekBar.ToPosition(static_cast<int16_t>(ports_.window.commandBar->seekBar->value()));
    Seek(s, target, true);
}

void PlayfieldMouse::DoubleClick() {
    ports_.display.SetFullScreen(!ports_.display.FullScreen());
}

void PlayfieldMouse::AutoHide(double x, double y) {
    MainWindow& w = ports_.window;
    QWidget* draw = w.drawingArea;
    QWidget* page =
        w.optionFrames[static_cast<size_t>(std::clamp<int>(ports_.windowState.SettingPage, 0, 2))];
    switch (ports_.windowState.WndMode) {
    case 0:
        // The title panel's hidden state stands for the whole group. Showing the panels moves the
        // drawing area right by the bar's width, so a later move over it means that the mouse has
        // left the bar, and the panels hide again.
        if (x < w.commandBar->width() && w.titlePanel->isHidden()) {
            draw->move(w.commandBar->width(), 0);
            for (QWidget* panel :
                 {static_cast<QWidget*>(w.commandBar), static_cast<QWidget*>(w.titlePanel),
                  static_cast<QWidget*>(w.pageSelector), page})
                panel->show();
        } else if (!w.titlePanel->isHidden()) {
            draw->setGeometry(0, 0, w.width(), w.height());
            for (QWidget* panel :
                 {static_cast<QWidget*>(w.commandBar), static_cast<QWidget*>(w.titlePanel),
                  static_cast<QWidget*>(w.pageSelector), page})
                panel->hide();
        }
        break;
    case 1:
        if (y > w.titlePanel->height()) {
            draw->setGeometry(0, 0, w.width(), w.height());
            w.commandBar->hide();
            w.titlePanel->hide();
        } else {
            // Over the top of the drawing area, which stays where it is.
            w.commandBar->show();
            w.titlePanel->show();
            // The panels overlap the drawing area here, so they must be stacked above it to be
            // seen.
            w.commandBar->raise();
            w.titlePanel->raise();
        }
        break;
    default:
        break;
    }
    ports_.display.RefreshWindowRect();
}

} // namespace zeltra
