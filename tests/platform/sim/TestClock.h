#pragma once

// A clock that moves only when the test moves it.

#include "platform/Clock.h"

namespace wl::test {

class TestClock final : public platform::IClock {
public:
    std::int64_t monotonicMs() override { return m_ms; }
    std::int64_t localNowMs() override { return m_ms; }
    std::int32_t utcOffsetSeconds() override { return 0; }
    void Sleep(std::uint32_t milliseconds) override { m_ms += milliseconds; }
    void advance(std::int64_t ms) { m_ms += ms; }

private:
    std::int64_t m_ms = 1'000'000;
};

} // namespace wl::test
