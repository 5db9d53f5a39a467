#pragma once

// A clock that moves only when told: by advance() and by Sleep(), which records its duration and returns
// at once. Nothing runs while it moves. Its offset from UTC is the one set, else the system zone's at its
// local time (in an hour that repeats, either of the two).

#include "platform/Clock.h"

#include <cstdint>
#include <optional>
#include <vector>

namespace wl::platform {

class FakeClock final : public IClock {
public:
    // Milliseconds since 1970-01-01 00:00 of the given local date and time.
    static std::int64_t localMs(int year, int month, int day, int hour = 0, int minute = 0, int second = 0);

    // Local time 2026-12-18 09:00:00, monotonic 0.
    FakeClock();
    explicit FakeClock(std::int64_t localStartMs);

    std::int64_t monotonicMs() override { return m_monotonic; }
    std::int64_t localNowMs() override { return m_local; }
    std::int32_t utcOffsetSeconds() override;
    void Sleep(std::uint32_t milliseconds) override;

    void advance(std::int64_t milliseconds);
    // Sets the wall-clock time, as a user or a time service does; the monotonic clock goes on as it was.
    void setLocalTime(std::int64_t localMs) { m_local = localMs; }
    // The offset in force from now on; nullopt: the system zone's again.
    void setUtcOffset(std::optional<std::int32_t> seconds) { m_offset = seconds; }
    // The durations of every Sleep so far, in call order.
    const std::vector<std::uint32_t>& sleeps() const { return m_sleeps; }

private:
    std::int64_t m_monotonic = 0;
    std::int64_t m_local;
    std::optional<std::int32_t> m_offset;
    std::vector<std::uint32_t> m_sleeps;
};

} // namespace wl::platform
