#pragma once
// The start-up's priority request: as high a scheduling priority as the user may take.

namespace zeltra {

// Lowers the process's nice value as far as the system allows (down to -20) and ignores a
// refusal. Called first in main(), before any thread starts, so that every thread inherits it.
// No real-time class: a play loop that spins at sleep 0 would starve the desktop under it.
void RaiseSchedulingPriority();

} // namespace zeltra
