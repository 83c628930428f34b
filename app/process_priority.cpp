#include "app/process_priority.h"

#include <cerrno>
#include <sys/resource.h>

namespace zeltra {

void RaiseSchedulingPriority() {
    errno = 0;
    const int current = ::getpriority(PRIO_PROCESS, 0);
    if (errno != 0)
        return;
    // RLIMIT_NICE may allow part of the way; take the highest priority granted.
    for (int nice = -20; nice < current; ++nice)
        if (::setpriority(PRIO_PROCESS, 0, nice) == 0)
            return;
}

} // namespace zeltra
