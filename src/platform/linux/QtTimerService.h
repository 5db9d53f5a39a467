#pragma once

// Drives each window timer with a QTimer. A tick restarts the countdown before the handler runs, so that
// a handler that lets events run can be entered again by its own timer, as a window timer can; ticks that
// fall due while the thread is busy come as one.

#include "platform/ui/TimerService.h"

#include <map>

class QTimer;

namespace wl::platform {

class QtTimerService final : public ITimerService {
public:
    QtTimerService() = default;
    ~QtTimerService() override;
    QtTimerService(const QtTimerService&) = delete;
    QtTimerService& operator=(const QtTimerService&) = delete;

    void timerChanged(WindowTimer* timer) override;
    void timerDestroyed(WindowTimer* timer) override;

private:
    std::map<WindowTimer*, QTimer*> m_timers;
};

} // namespace wl::platform
