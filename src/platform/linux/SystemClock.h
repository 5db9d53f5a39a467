#pragma once

// The system's clocks: a steady clock, the local wall-clock time and a blocking sleep.

#include "platform/Clock.h"

namespace wl::platform {

class SystemClock final : public IClock {
public:
    std::int64_t monotonicMs() override;
    std::int64_t localNowMs() override;
    void Sleep(std::uint32_t milliseconds) override;
};

} // namespace wl::platform
