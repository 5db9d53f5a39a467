/*
 * Reads the steady and the system clock in milliseconds and turns a UTC moment into local time by
 * the C library's zone rules; both local queries pass the current moment through at().
 */
#include "platform/linux/SystemClock.h"

#include <chrono>
#include <ctime>
#include <thread>

namespace wl::platform {

std::int64_t SystemClock::monotonicMs()
{
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

namespace {
std::int64_t utcNowMs()
{
    using namespace std::chrono;
    return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
}
} // namespace

SystemClock::LocalMoment SystemClock::at(std::int64_t utcMs)
{
    // Integer division rounds toward zero, so negative times are shifted to round down: -1 gives
    // (-1 - 999) / 1000 = -1 second, and the remainder added below is 999 ms, not a negative part.
    const std::int64_t utcSeconds = utcMs >= 0 ? utcMs / 1000 : (utcMs - 999) / 1000;
    const std::time_t seconds = static_cast<std::time_t>(utcSeconds);
    std::tm local{};
    ::localtime_r(&seconds, &local);
    // The local calendar fields counted as if they were UTC: milliseconds since 1970-01-01 00:00 local.
    const std::int64_t localSeconds = ::timegm(&local);
    return {localSeconds * 1000 + (utcMs - utcSeconds * 1000), static_cast<std::int32_t>(localSeconds - utcSeconds)};
}

std::int64_t SystemClock::localNowMs()
{
    return at(utcNowMs()).localMs;
}

std::int32_t SystemClock::utcOffsetSeconds()
{
    return at(utcNowMs()).utcOffsetSeconds;
}

void SystemClock::Sleep(std::uint32_t milliseconds)
{
    std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
}

} // namespace wl::platform
