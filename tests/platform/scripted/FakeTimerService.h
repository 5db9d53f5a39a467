#pragma once

// Window timers on the fake clock. An enabled timer falls due an interval after its last (re)start; when it
// fires, its next due time becomes the firing time plus the interval, so a handler that outlasts the
// interval finds its timer already due, and ticks missed meanwhile come as one. A handler that lets
// events run (runDueTimers) may meet its own timer again. The clock's Sleep fires nothing.

#include "platform/ui/TimerService.h"

#include <cstdint>
#include <map>
#include <optional>
#include <vector>

namespace wl::platform {

class FakeClock;

class FakeTimerService final : public ITimerService {
public:
    explicit FakeTimerService(FakeClock& clock) : m_clock(clock) {}
    FakeTimerService(const FakeTimerService&) = delete;
    FakeTimerService& operator=(const FakeTimerService&) = delete;

    void timerChanged(WindowTimer* timer) override;
    void timerDestroyed(WindowTimer* timer) override;

    // Moves the clock forward by milliseconds, stopping at each due time on the way to fire what is due
    // (earliest first, equal times in the order the timers first appeared).
    void runFor(std::int64_t milliseconds);
    // Fires, once each, the timers due at the current time; the clock does not move.
    void runDueTimers();

    // The enabled timers, in the order they first appeared.
    std::vector<WindowTimer*> enabledTimers() const;
    // Monotonic time of the timer's next tick; none when it is off or unknown.
    std::optional<std::int64_t> dueAt(const WindowTimer* timer) const;

private:
    struct Entry {
        std::uint64_t serial = 0; // tells a timer from a later one at the same address
        std::uint64_t order = 0;  // the order of first appearance
        std::optional<std::int64_t> due;
    };

    // The timer due earliest at or before limit.
    WindowTimer* nextDue(std::int64_t limit) const;
    void fire(WindowTimer* timer);

    FakeClock& m_clock;
    std::map<WindowTimer*, Entry> m_timers;
    std::uint64_t m_nextSerial = 0;
};

} // namespace wl::platform
