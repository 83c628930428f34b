/*
 * Steps a play by hand: each pump moves the clock on, runs the scripted actions now due, then
 * serves the timer at that same tick, so an action takes effect before the timer procedure. The
 * file log is separate and opens its file anew for each append.
 */
#include "engine/headless_ports.h"

#include "chart/text_encode.h"
#include "engine/play_clock.h"

#include <cstdio>

namespace zeltra {

void ManualTimer::Start(int32_t intervalMs, std::function<void()> procedure) {
    procedure_ = std::move(procedure);
    interval_ = intervalMs > 0 ? intervalMs : 1;
    scheduled_ = false; // the first serve after a start sets the schedule
    running_ = true;
}

void ManualTimer::Serve(int32_t now) {
    if (!running_ || serving_)
        return; // a timer is never re-entered by its own ticks
    if (!scheduled_) {
        due_ = now + interval_;
        scheduled_ = true;
    }
    serving_ = true;
    while (running_ && TicksSince(now, due_) >= 0) {
        // Moved on before the call: with interval 10 and due_ at 20, a serve at 45 runs the
        // procedure for 20, 30 and 40 and leaves 50.
        due_ += interval_;
        procedure_();
    }
    serving_ = false;
}

void ScriptedEvents::PumpEvents() {
    clock_.now += stepMs_;
    while (!script_.empty() && TicksSince(clock_.now, script_.begin()->first) >= 0) {
        auto action = std::move(script_.begin()->second);
        // Erased before it runs, so an action can script another for this tick and the loop still
        // picks it up.
        script_.erase(script_.begin());
        action();
    }
    timer_.Serve(clock_.now);
}

void FileScoreLog::Append(const std::vector<std::string>& lines) {
    FILE* file = std::fopen(path_.c_str(), "ab");
    if (!file)
        return;
    for (const std::string& line : lines) {
        const std::string encoded = EncodeForFile(line);
        std::fwrite(encoded.data(), 1, encoded.size(), file);
        std::fwrite("\r\n", 1, 2, file);
    }
    std::fclose(file);
}

} // namespace zeltra
