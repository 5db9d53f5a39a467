#pragma once

// DoEvents for tests: counts its calls, fires the fake timers that are due, runs the test's hook and the
// next one-shot action (a tick or a click exactly at this point), and processes posted Qt events.

#include "platform/ui/EventPump.h"

#include <deque>
#include <functional>

namespace wl::platform {

class FakeTimerService;

class ScriptedEventPump final : public IEventPump {
public:
    explicit ScriptedEventPump(FakeTimerService* timers = nullptr) : m_timers(timers) {}

    void DoEvents() override;
    // Never sleeps: on the fake clock nothing would come. Counted and scripted like DoEvents.
    void WaitEvents() override { DoEvents(); }

    int calls() const { return m_calls; }
    // Runs at every call with the call's number (1 for the first).
    void setHook(std::function<void(int callNumber)> hook) { m_hook = std::move(hook); }
    // Runs at the next call that finds no earlier action waiting; one action per call.
    void queueAction(std::function<void()> action) { m_actions.push_back(std::move(action)); }
    std::size_t pendingActions() const { return m_actions.size(); }
    // On by default: each call also delivers the Qt events posted so far.
    void setProcessQtEvents(bool process) { m_processQtEvents = process; }

private:
    FakeTimerService* m_timers;
    std::function<void(int)> m_hook;
    std::deque<std::function<void()>> m_actions;
    int m_calls = 0;
    bool m_processQtEvents = true;
};

} // namespace wl::platform
