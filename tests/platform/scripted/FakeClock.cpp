#include "platform/scripted/FakeClock.h"

#include <chrono>

namespace wl::platform {

std::int64_t FakeClock::localMs(int year, int month, int day, int hour, int minute, int second)
{
    using namespace std::chrono;
    const sys_days date{std::chrono::year{year} / month / day};
    const auto time = date + hours{hour} + minutes{minute} + seconds{second};
    return duration_cast<milliseconds>(time.time_since_epoch()).count();
}

FakeClock::FakeClock() : FakeClock(localMs(2026, 12, 18, 9, 0, 0)) {}

FakeClock::FakeClock(std::int64_t localStartMs) : m_local(localStartMs) {}

void FakeClock::Sleep(std::uint32_t milliseconds)
{
    m_sleeps.push_back(milliseconds);
    advance(milliseconds);
}

void FakeClock::advance(std::int64_t milliseconds)
{
    m_monotonic += milliseconds;
    m_local += milliseconds;
}

} // namespace wl::platform
