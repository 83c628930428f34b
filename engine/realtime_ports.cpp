#include "engine/realtime_ports.h"

#include <thread>

namespace zeltra {

void ThreadSleeper::Sleep(int32_t ms) {
    // Sleep(0) still gives the other threads (the audio callback) a turn.
    if (ms <= 0)
        std::this_thread::yield();
    else
        std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

} // namespace zeltra
