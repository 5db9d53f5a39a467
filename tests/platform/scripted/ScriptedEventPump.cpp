#include "platform/scripted/ScriptedEventPump.h"

#include "platform/scripted/FakeTimerService.h"

#include <QCoreApplication>

namespace wl::platform {

void ScriptedEventPump::DoEvents()
{
    const int callNumber = ++m_calls;
    if (m_processQtEvents)
        QCoreApplication::processEvents();
    if (m_timers)
        m_timers->runDueTimers();
    if (m_hook)
        m_hook(callNumber);
    if (!m_actions.empty()) {
        // Taken off the queue first: the action may itself let events run.
        const std::function<void()> action = std::move(m_actions.front());
        m_actions.pop_front();
        action();
    }
}

} // namespace wl::platform
