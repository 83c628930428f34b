#pragma once
// Window benchmarks run on an X server of their own: without a display the program starts itself
// again under xvfb-run, and it never needs a sound card.

#include <cstdio>
#include <cstdlib>
#include <unistd.h>

namespace zeltra::bench {

// Returns only when a display is there; otherwise becomes the same program under xvfb-run.
inline void RunOnOwnXServer(char** argv) {
    if (!std::getenv("DISPLAY")) {
        execlp("xvfb-run", "xvfb-run", "-a", "-s", "-screen 0 800x600x24", argv[0],
               static_cast<char*>(nullptr));
        std::perror("xvfb-run");
        std::exit(1);
    }
    setenv("SDL_AUDIODRIVER", "dummy", 0);
}

} // namespace zeltra::bench
