#include "engine/play_loop.h"

#include "chart/numbers.h"
#include "engine/gauge_graph.h"
#include "engine/judgement.h"
#include "engine/long_note_play.h"
#include "engine/pending_notes.h"
#include "engine/play_outcome.h"
#include "engine/record_buffer.h"
#include "engine/score_report.h"
#include "engine/step_frame.h"

#include <array>
#include <string>

namespace zeltra {

namespace {

constexpr int32_t kTimerIntervalMs = 10;

// A scored play (user play outside demo mode) goes on after the last object until every note
// has been hit or missed, so that its counts add up to the chart's notes. Demo mode judges each
// note as it passes; a jukebox play judges none.
bool WaitsForJudgements(const PlaySession& s) {
    return s.options.UserPlay && !s.options.DEMOMode;
}

bool AllObjectsPassed(const PlaySession& s) {
    return s.clock.NextObject >= s.chart.ObjectCount();
}

bool PlayIsOver(const PlaySession& s) {
    return AllObjectsPassed(s) && (!WaitsForJudgements(s) || AllNotesJudged(s));
}

void WriteSeekBar(PlaySession& s) {
    s.ports.window.SetSeekBar(s.seekBar.ToValue(s.clock.CurrentPosition));
}

// Every key event stamped before the pump began is handled by its end (later ones may come in
// the next pump), so the steps that follow may decide misses up to that tick.
void PumpPlayEvents(PlaySession& s) {
    const int32_t began = s.ports.ticks.Ticks();
    s.ports.events.PumpEvents();
    s.judge.InputKnownTick = began;
    s.judge.InputKnown = true;
}

void StartOfPlay(PlaySession& s) {
    Log& log = s.ports.log;
    s.flags.StopRequest = false;
    s.flags.Playing = true;
    // The counts of the play before leave the caption with its score.
    if (!s.resultText.empty())
        s.ports.log.SetTitle(PlayCaptionText(s.chart.header));
    s.resultText.clear();
    if (s.ports.results)
        s.ports.results->Started();
    log.WriteLog("PlayLoop --------");
    log.WriteLog("  initialize...");
    s.ports.sound.SetFrameSleep(s.options.Sleep);
    s.lanes.PendingNote.fill(-1);
    s.judge.InputKnown = false;
    for (int32_t k = 0; k < s.chart.ObjectCount(); ++k)
        s.chart.Objects[k].Judged = kFalse;
    for (int slot = 0; slot < s.chart.SlotCount; ++slot) {
        if (s.chart.Wav[static_cast<size_t>(slot)].Buffer) {
            s.ports.sound.SetSoundPosition(slot, 0);
            s.ports.sound.StopSound(slot);
        }
    }
    if (s.options.UserRec)
        ResetRecordBuffer(s.record);
    s.record.ReplayCursor = 0;
    // A recording play has just emptied the buffer: only a record loaded or kept replays.
    s.record.Replaying = s.options.PlayRec && s.record.RecordCount > 0;
    for (PlayerScore& score : s.scores)
        ResetPlayerScore(score);
    BeginLongNotePlay(s);
    BeginGaugeGraph(s);
    log.WriteLog("  playloop start");
    s.ports.timer.Start(kTimerIntervalMs, [&s] { PlayTimerProcedure(s); });
}

// Fills the front of the array and returns how many entries count; those behind may be left from
// an earlier call.
int CountPlayingSounds(PlaySession& s, std::array<PlayingSound, kSlotCount>& playing) {
    int count = 0;
    for (int slot = 0; slot < s.chart.SlotCount; ++slot) {
        const WavSlot& wav = s.chart.Wav[static_cast<size_t>(slot)];
        if (!wav.Buffer)
            continue;
        if (!s.ports.sound.SoundPlaying(slot))
            continue;
        const int32_t position = s.ports.sound.SoundPosition(slot);
        playing[static_cast<size_t>(count++)] = {slot, wav.Bytes > 0 ? position / wav.Bytes : 0.0};
    }
    return count;
}

void WaitForSounds(PlaySession& s) {
    s.ports.log.WriteLog("  waiting for sounds stop...");
    std::array<PlayingSound, kSlotCount> playing{};
    while (!s.flags.StopRequest) {
        const int count = CountPlayingSounds(s, playing);
        if (count == 0)
            break;
        s.ports.frame.DrawSoundMonitor(playing.data(), count);
        s.ports.window.SetCaption("curpoly: " + std::to_string(count));
        s.ports.events.PumpEvents();
        s.ports.sleeper.Sleep(s.options.Sleep);
    }
    s.ports.log.WriteLog("  sounds stopped.");
}

void WriteResults(PlaySession& s) {
    s.ports.scoreLog.Append(ScoreLogLines(s));
    for (const std::string& line : ResultLogLines(s))
        s.ports.log.WriteLog(line);
    s.resultText = ResultStatusText(s);
    ShowPlayResult(s);
    // The score log keeps a replay's lines as ever; its figures are the record's, not a play.
    if (s.ports.results && !s.record.Replaying)
        s.ports.results->Finished(PlayOutcomeOf(s));
}

void EndOfPlay(PlaySession& s) {
    Log& log = s.ports.log;
    s.ports.timer.Stop();
    EndGaugeGraph(s);
    log.WriteLog("  play-loop end.");
    if (!s.options.DontWait)
        WaitForSounds(s);
    s.flags.Playing = false;
    WriteSeekBar(s);
    for (int slot = 0; slot < s.chart.SlotCount; ++slot) {
        if (s.chart.Wav[static_cast<size_t>(slot)].Buffer) {
            s.ports.sound.StopSound(slot);
            s.ports.sound.SetSoundPosition(slot, 0);
        }
    }
    if (s.options.UserPlay && !s.flags.StopRequest && !s.options.DEMOMode)
        WriteResults(s);
    s.ports.window.SetRecordControlsEnabled(true);
    if (s.options.UserRec)
        s.ports.window.EndRecording();
    log.WriteLog("PlayLoop complete");
    // After a judged play the caption keeps its counts until the next play starts.
    log.SetTitle(s.resultText.empty() ? PlayCaptionText(s.chart.header) : ResultCaptionText(s));
    // The closing log line took the status line; the score is what the player wants to see.
    ShowPlayResult(s);
}

} // namespace

void ShowPlayResult(PlaySession& s) {
    if (s.resultText.empty())
        return;
    s.statusText = s.resultText;
    s.ports.window.SetStatusLine(s.statusText);
}

void PlayTimerProcedure(PlaySession& s) {
    // The test sees p before the decrement, so the body runs for 1 and then 0. Each tick closes a
    // tenth of the gap: shown 20 with a gauge of 80 becomes 26, then 31.4.
    for (size_t p = 2; p-- > 0;) {
        PlayerScore& score = s.scores[p];
        score.GaugeShown += (score.Gauge - score.GaugeShown) * 0.1f;
    }
    if (s.flags.StopRequest || !s.flags.Playing) {
        s.ports.timer.Stop();
        return;
    }
    StepFrame(s);
}

void PlayLoop(PlaySession& s) {
    StartOfPlay(s);
    do {
        StepFrame(s);
        // Past the end no note may wait for a lane that will never reach it.
        if (AllObjectsPassed(s) && WaitsForJudgements(s))
            JudgeUnreachableNotes(s);
        if (s.clock.FrameCount == 1) {
            // Written once a second, right after the frame rate was refreshed; the flag keeps
            // the seek bar's own action from seeking meanwhile.
            s.flags.SeekBarSilent = true;
            WriteSeekBar(s);
            s.flags.SeekBarSilent = false;
        }
        PumpPlayEvents(s);
        s.ports.sleeper.Sleep(s.options.Sleep);
        if (s.flags.Minimized)
            s.ports.sleeper.Sleep(5);
    } while (!PlayIsOver(s) && !s.flags.StopRequest);
    EndOfPlay(s);
}

} // namespace zeltra
