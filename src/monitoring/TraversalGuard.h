#pragma once

// One traversal at a time, which no box may hold up (common/NoWaiting.h). The checks let window messages
// run, and a tick, a click on "&Check Services Now..." or a report pass can then come in: whoever would start
// a traversal asks running() first, and the traversal holds a guard for as long as it runs.
//
//     if (TraversalGuard::running())
//         return;
//     TraversalGuard guard;

#include "common/NoWaiting.h"

namespace wl {

class TraversalGuard final {
public:
    TraversalGuard();
    ~TraversalGuard();
    TraversalGuard(const TraversalGuard&) = delete;
    TraversalGuard& operator=(const TraversalGuard&) = delete;

    static bool running() { return s_running; }

private:
    bool m_outer;
    NoWaiting m_noWaiting;
    static inline bool s_running = false;
};

} // namespace wl
