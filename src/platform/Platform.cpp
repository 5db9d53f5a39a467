/*
 * Keeps the current platform in one process-wide copy that scopes replace and put back, so nested
 * scopes must end in reverse order.
 */
#include "platform/Platform.h"

#include <cstdio>
#include <cstdlib>

namespace wl::platform {

namespace {
Platform g_platform;
bool g_installed = false;
} // namespace

Platform& platform()
{
    if (!g_installed) {
        std::fputs("wardline: no platform installed\n", stderr);
        std::abort();
    }
    return g_platform;
}

bool platformInstalled()
{
    return g_installed;
}

PlatformScope::PlatformScope(const Platform& p) : m_previous(g_platform), m_hadPrevious(g_installed)
{
    // Only the service pointers are copied; the services themselves must outlive the scope.
    g_platform = p;
    g_installed = true;
}

PlatformScope::~PlatformScope()
{
    g_platform = m_previous;
    g_installed = m_hadPrevious;
}

} // namespace wl::platform
