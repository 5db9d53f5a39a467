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

std::int64_t SystemClock::localNowMs()
{
    using namespace std::chrono;
    const auto now = system_clock::now();
    const std::time_t seconds = system_clock::to_time_t(now);
    std::tm local{};
    ::localtime_r(&seconds, &local);
    // The local calendar fields counted as if they were UTC: milliseconds since 1970-01-01 00:00 local.
    const std::int64_t localSeconds = ::timegm(&local);
    const auto subsecond = duration_cast<milliseconds>(now.time_since_epoch()).count() % 1000;
    return localSeconds * 1000 + subsecond;
}

void SystemClock::Sleep(std::uint32_t milliseconds)
{
    std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
}

} // namespace wl::platform
