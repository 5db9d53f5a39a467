#pragma once

// Drives the window timers: real QTimers in the running program, the fake clock in tests.

namespace wl {
class WindowTimer;
}

namespace wl::platform {

class ITimerService {
public:
    virtual ~ITimerService() = default;
    // The timer's interval or enabled flag changed: (re)start its countdown or stop it.
    virtual void timerChanged(WindowTimer* timer) = 0;
    virtual void timerDestroyed(WindowTimer* timer) = 0;
};

} // namespace wl::platform
