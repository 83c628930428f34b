#pragma once
// What may run in the middle of a play, and what it may touch.
//
// The play loop (PlayLoop) runs inside the play start timer's tick (PlayController::TimerTick)
// and lets the window's events run between its steps (PumpEvents); the load before it does the
// same while its files decode (the keepWaiting of LoadChartFile). So every handler below can
// run between two steps of a play or in the middle of a load. All of them run on the UI thread,
// one at a time; none runs inside a step.
//
// Handlers, and what each touches when a play runs:
// - A key (KeyboardFilter): a play key sets its lane, judges its target at the press's own
//   moment (JudgePress), records the press and starts the lane's sound. A command key does
//   what its button does (below), or steps a list, a box or the Rect list like a click there.
//   Losing the keyboard lets every held key up.
// - The mouse on the playfield (PlayfieldMouse): holding and dragging sets PlayHeld and moves
//   the clock's CurrentPosition; letting go seeks to the seek bar. In Poly mode it starts pad
//   sounds. Moving over it with auto-hide on shows or hides the panels. A double-click switches
//   full screen (below).
// - Stop (button, tray, key, editor link LSTOP): only RequestStop(flags) and the play picture;
//   the loop ends at its next pass.
// - A play request (open, reload, next and previous, the play list window, a drop, the editor
//   link's LLOAD, the hand-off): RequestStop and arm the play start timer, nothing more. The
//   timer's tick is not re-entered (QtRequestTimer): the request is served by the next tick,
//   after the running tick has returned, and only then is the chart released and loaded anew.
//   Play while a play runs or a load is under way does nothing.
// - The seek bar, and the editor link's LSEEK: seek the clock (Seek); the bar also redraws. The
//   play loop's own writes to the bar, once a second, set SeekBarSilent so that they do not
//   seek.
// - Full screen (double-click, key, a Rect file's "FUL"): releases the display and makes it
//   again; the play draws on the new one. The chart's pictures go with the old display: with
//   any loaded, the play is asked to stop first and the chart is requested anew, so it plays
//   again with its pictures.
// - Resizing the drawing area (window, size list, panels) and opening the devices: make the
//   display's surfaces again and read the Rect file; the play draws on on the new surfaces.
// - Releasing the devices: asks the play to stop, lets the events run, then releases the sound
//   and the display while the loop is still on the stack; what the loop does before it ends
//   (end-of-play sound calls, the seek bar's redraw) finds empty slots and no surfaces.
// - The option pages, the DEMO box and the user-play button: write the option fields that the
//   next step reads (speed also retunes the clock and the playing sounds, SetPlaySpeed); the
//   Rect list reads the Rect file. The record buttons are disabled for the play.
// - Redraws (the Poly timer, paint events): draw only, and the Poly timer not while a play
//   runs. Judging is the play step's and the presses' (pending_notes.h), never a drawing's.
// - The play list window: edits the list, adds entries from header threads (addTimer_), and
//   requests plays as above. The next-entry wait is not armed while a play runs.
// - The key configuration dialog (not modal): writes the key table on OK; presses after it map
//   through the new table.
// - Modal dialogs (the open dialog, message boxes) run their own event loop: the play timer
//   (PlayTimerProcedure) steps the play meanwhile.
// - A dropped play record file: loads it over the record the play replays or records into;
//   both stay within the buffer's bounds.
// - Minimizing: sets Minimized, and the loop sleeps longer between steps.
// - The hand-off (its socket and caption timer): a hand-off asks the play to stop, then obeys
//   the command line (the WAV and BGA boxes, the play list, a play request); moving the window
//   refreshes the display's screen rectangle. The editor link's commands are listed above; its
//   LPAUS only sets the caption.
// - The calibration (Calibrate, --calibrate; CalibrationScreen): RequestStop, then nothing
//   until the play has left its loop; its own timer steps it outside any play, and a play
//   request ends it. It starts sounds only in the sound device's own slot and draws over
//   BackSurface, which the chart's stopped frame replaces at its end. While it runs it takes
//   the play keys (no lane is pressed or judged) and Esc; Stop ends it too.
// - Closing the window (close box, tray, LQUIT, quit signals): Shutdown asks the play to stop,
//   drops a pending request, releases the devices, writes the files and ends the event loop;
//   the play loop and its tick return before the application is destroyed.
//
// None of them may:
// - run PlayLoop, TimerTick or LoadChartFile itself: a second play or load inside the running
//   one. A play is asked for through the controller, which arms the play start timer;
// - release or replace the chart's objects, sounds or pictures or the devices
//   without RequestStop first, and then only in ways the loop's remaining calls tolerate
//   (empty slots, no surfaces);
// - judge, or advance the pending notes, from a redraw;
// - wait for the play to end: the play goes on only once the handler returns.
