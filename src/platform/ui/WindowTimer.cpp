/*
 * Keeps a timer's interval and enabled flag, reports changes of either to the installed timer
 * service, and runs the handler when that service calls fire().
 */
#include "platform/ui/WindowTimer.h"

#include "platform/Platform.h"

namespace wl {

WindowTimer::WindowTimer(QObject* parent, std::function<void()> handler) : QObject(parent), m_handler(std::move(handler))
{
}

WindowTimer::~WindowTimer()
{
    // A timer may outlive the platform, so this is checked first.
    if (platform::platformInstalled() && platform::platform().ui.timers)
        platform::platform().ui.timers->timerDestroyed(this);
}

void WindowTimer::setInterval(int milliseconds)
{
    m_interval = milliseconds < 0 ? 0 : milliseconds;
    platform::platform().ui.timers->timerChanged(this);
}

void WindowTimer::setEnabled(bool enabled)
{
    m_enabled = enabled;
    platform::platform().ui.timers->timerChanged(this);
}

void WindowTimer::fire()
{
    if (m_enabled && m_interval > 0 && m_handler)
        m_handler();
}

} // namespace wl
