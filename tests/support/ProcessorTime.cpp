/*
 * Asks the system for the processor time charged to this process and returns it in seconds, or 0.0
 * when the call fails.
 */
#include "support/ProcessorTime.h"

#ifdef _WIN32
#include <windows.h>
#else
#include <ctime>
#endif

namespace wl::testing {

double processorSeconds()
{
#ifdef _WIN32
    FILETIME created{}, exited{}, kernel{}, user{};
    if (!::GetProcessTimes(::GetCurrentProcess(), &created, &exited, &kernel, &user))
        return 0.0;
    const auto ticks = [](const FILETIME& t) {
        // The high half is widened first, as shifting 32 bits by 32 is undefined; a high half of 1
        // adds 4294967296 ticks, about 429.5 s.
        return (static_cast<unsigned long long>(t.dwHighDateTime) << 32) | t.dwLowDateTime;
    };
    return static_cast<double>(ticks(kernel) + ticks(user)) / 1e7; // 100 ns ticks
#else
    timespec t{};
    if (::clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t) != 0)
        return 0.0;
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) / 1e9;
#endif
}

} // namespace wl::testing
