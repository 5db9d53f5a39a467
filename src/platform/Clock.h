#pragma once

// The one source of time. Nothing else reads the system clock.

#include <cstdint>

namespace wl::platform {

class IClock {
public:
    virtual ~IClock() = default;
    // Milliseconds since an arbitrary fixed origin; never goes back.
    virtual std::int64_t monotonicMs() = 0;
    // The local wall-clock time as milliseconds since 1970-01-01 00:00:00 local time (no zone attached),
    // which is what the program's dates and times are made from.
    virtual std::int64_t localNowMs() = 0;
    // The offset from UTC, in seconds east, of the local time in force now: it tells apart the two moments
    // that share one local time in the hour that repeats when summer time ends.
    virtual std::int32_t utcOffsetSeconds() = 0;
    // Blocks the thread (Sleep): no window message runs meanwhile.
    virtual void Sleep(std::uint32_t milliseconds) = 0;
};

} // namespace wl::platform
