#pragma once
// Controllers read through SDL's joystick layer on a thread of its own, so that an input is
// stamped when it arrives and never waits for the next frame: the thread pumps the joystick
// events every half millisecond, stamps each on the tick clock as it is read, and routes it to
// lanes and commands (PadRouter). What comes out, and the log lines of pads that come and go, is
// handed on through `deliver`, called on the reader thread; it must not block.
// While capturing (the key configuration is open), inputs are handed on raw instead, with the
// plugged pads and their axes, and play nothing.

#include "input/pad_capture.h"
#include "input/pad_router.h"

#include <atomic>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace zeltra {

struct PadNews {
    std::vector<PadAction> actions;
    std::vector<std::string> logLines;
    // While capturing: the inputs in the order read.
    std::vector<RawPadEvent> raw;
    // While capturing: the plugged pads by number, when capturing begins and when one comes or
    // goes; they stand as after this news's raw inputs.
    std::optional<std::vector<PadState>> pads;
};

class PadReader {
public:
    PadReader(PadBindings bindings, std::function<double()> nowMs,
              std::function<void(PadNews)> deliver);
    ~PadReader();
    PadReader(const PadReader&) = delete;
    PadReader& operator=(const PadReader&) = delete;

    // When the joystick layer does not start, the first news says so and the thread ends.
    void Start();
    void Stop();

    // The router under the reader's lock: bindings and the turntable timeout are changed here.
    void WithRouter(const std::function<void(PadRouter&)>& use);
    // Any thread. Turned on, every lane held comes up and inputs are handed on raw from the
    // next pass on, after news of the plugged pads (again when it was on already); turned
    // off, they play again.
    void SetCapture(bool on);

private:
    void Run();

    std::function<double()> nowMs_;
    std::function<void(PadNews)> deliver_;
    std::mutex mutex_;
    PadRouter router_;
    std::atomic<bool> stop_{false};
    std::atomic<bool> capture_{false};
    // Counts the times capturing was turned on, so that a quick off and on is seen.
    std::atomic<unsigned> captureRun_{0};
    std::thread thread_;
};

} // namespace zeltra
