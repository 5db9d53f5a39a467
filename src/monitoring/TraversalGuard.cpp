/*
 * A nested guard leaves the shared flag set; the outermost clears it.
 */
#include "monitoring/TraversalGuard.h"

namespace wl {

TraversalGuard::TraversalGuard() : m_outer(!s_running)
{
    s_running = true;
}

TraversalGuard::~TraversalGuard()
{
    if (m_outer)
        s_running = false;
}

} // namespace wl
