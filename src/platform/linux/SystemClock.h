#pragma once

// The system's clocks: a steady clock, the local wall-clock time with its offset from UTC (by the system's
// zone, TZ included) and a blocking sleep.

#include "platform/Clock.h"

namespace wl::platform {

class SystemClock final : public IClock {
public:
    std::int64_t monotonicMs() override;
    std::int64_t localNowMs() override;
    std::int32_t utcOffsetSeconds() override;
    void Sleep(std::uint32_t milliseconds) override;

    // The local time of a moment given in milliseconds since 1970-01-01 00:00 UTC, and the offset in force then.
    struct LocalMoment {
        std::int64_t localMs = 0;
        std::int32_t utcOffsetSeconds = 0;
    };
    static LocalMoment at(std::int64_t utcMs);
};

} // namespace wl::platform
