/*
 * Keeps a monotonic and a local time that advance together, and works out the UTC offset by
 * handing the local date and time to the C library's zone rules.
 */
#include "platform/scripted/FakeClock.h"

#include <chrono>
#include <ctime>

namespace wl::platform {

std::int64_t FakeClock::localMs(int year, int month, int day, int hour, int minute, int second)
{
    using namespace std::chrono;
    // The fields are counted as if they were UTC, so no zone enters: 1970-01-02 00:00 gives
    // 86400000.
    const sys_days date{std::chrono::year{year} / month / day};
    const auto time = date + hours{hour} + minutes{minute} + seconds{second};
    return duration_cast<milliseconds>(time.time_since_epoch()).count();
}

FakeClock::FakeClock() : FakeClock(localMs(2026, 12, 18, 9, 0, 0)) {}

FakeClock::FakeClock(std::int64_t localStartMs) : m_local(localStartMs) {}

std::int32_t FakeClock::utcOffsetSeconds()
{
    if (m_offset)
        return *m_offset;
    using namespace std::chrono;
    // Rounds down before 1970 as well: -1 ms becomes second -1, where plain division would give 0.
    const std::int64_t localSeconds = m_local >= 0 ? m_local / 1000 : (m_local - 999) / 1000;
    const sys_seconds fields{seconds{localSeconds}};
    const sys_days day = floor<days>(fields);
    const year_month_day date{day};
    const hh_mm_ss<seconds> time{fields - day};
    std::tm local{};
    local.tm_year = static_cast<int>(date.year()) - 1900;
    local.tm_mon = static_cast<int>(static_cast<unsigned>(date.month())) - 1;
    local.tm_mday = static_cast<int>(static_cast<unsigned>(date.day()));
    local.tm_hour = static_cast<int>(time.hours().count());
    local.tm_min = static_cast<int>(time.minutes().count());
    local.tm_sec = static_cast<int>(time.seconds().count());
    // A negative value lets mktime decide whether summer time applies.
    local.tm_isdst = -1;
    const std::time_t utc = std::mktime(&local);
    // Local minus UTC, so zones east of Greenwich are positive: 09:00 local at 08:00 UTC gives
    // 3600. A failed conversion counts as offset 0.
    return utc == static_cast<std::time_t>(-1) ? 0 : static_cast<std::int32_t>(localSeconds - utc);
}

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
