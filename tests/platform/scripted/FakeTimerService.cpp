/*
 * Keeps a due time for each registered timer and fires handlers synchronously from runFor or
 * runDueTimers. Handlers may start, stop, create or delete timers, so no map iterator is held
 * across a call to one. Both runners go through fire, which sets the next due time first.
 */
#include "platform/scripted/FakeTimerService.h"

#include "platform/ui/WindowTimer.h"
#include "platform/scripted/FakeClock.h"

#include <algorithm>
#include <tuple>

namespace wl::platform {

void FakeTimerService::timerChanged(WindowTimer* timer)
{
    // A known timer keeps its serial and order when it restarts; only its due time is counted
    // anew. One registered after timerDestroyed gets fresh numbers, even at the same address.
    auto [it, added] = m_timers.try_emplace(timer);
    if (added) {
        it->second.serial = ++m_nextSerial;
        it->second.order = it->second.serial;
    }
    if (timer->Enabled() && timer->Interval() > 0)
        it->second.due = m_clock.monotonicMs() + timer->Interval();
    else
        it->second.due.reset();
}

void FakeTimerService::timerDestroyed(WindowTimer* timer)
{
    m_timers.erase(timer);
}

WindowTimer* FakeTimerService::nextDue(std::int64_t limit) const
{
    WindowTimer* best = nullptr;
    const Entry* bestEntry = nullptr;
    for (const auto& [timer, entry] : m_timers) {
        if (!entry.due || *entry.due > limit)
            continue;
        if (!bestEntry || std::tie(*entry.due, entry.order) < std::tie(*bestEntry->due, bestEntry->order)) {
            best = timer;
            bestEntry = &entry;
        }
    }
    return best;
}

void FakeTimerService::fire(WindowTimer* timer)
{
    // The next tick is counted from this one, before the handler runs: the handler may change it.
    m_timers.at(timer).due = m_clock.monotonicMs() + timer->Interval();
    // The handler may delete the timer, so nothing touches it afterwards.
    timer->fire();
}

void FakeTimerService::runFor(std::int64_t milliseconds)
{
    const std::int64_t end = m_clock.monotonicMs() + milliseconds;
    // The search starts afresh after every handler. From time 0, a 100 ms timer under runFor(250)
    // fires at 100 and 200, and the clock ends at 250.
    while (WindowTimer* timer = nextDue(end)) {
        const std::int64_t due = *m_timers.at(timer).due;
        if (due > m_clock.monotonicMs())
            m_clock.advance(due - m_clock.monotonicMs());
        fire(timer);
    }
    // A handler may itself have moved the clock past the end; it is never turned back.
    if (m_clock.monotonicMs() < end)
        m_clock.advance(end - m_clock.monotonicMs());
}

void FakeTimerService::runDueTimers()
{
    struct Due {
        std::int64_t due;
        std::uint64_t order;
        std::uint64_t serial;
        WindowTimer* timer;
    };
    // The time is read once, so timers that fall due while handlers run wait for a later call.
    const std::int64_t now = m_clock.monotonicMs();
    std::vector<Due> due;
    for (const auto& [timer, entry] : m_timers) {
        if (entry.due && *entry.due <= now)
            due.push_back({*entry.due, entry.order, entry.serial, timer});
    }
    std::sort(due.begin(), due.end(),
              [](const Due& a, const Due& b) { return std::tie(a.due, a.order) < std::tie(b.due, b.order); });
    for (const Due& d : due) {
        // A handler before this one may have fired, stopped, restarted or deleted the timer.
        const auto it = m_timers.find(d.timer);
        // The serial exposes a new timer at a reused address; the due time exposes one that was
        // fired, stopped or restarted meanwhile.
        if (it == m_timers.end() || it->second.serial != d.serial || it->second.due != d.due)
            continue;
        fire(d.timer);
    }
}

std::vector<WindowTimer*> FakeTimerService::enabledTimers() const
{
    std::vector<std::pair<std::uint64_t, WindowTimer*>> enabled;
    for (const auto& [timer, entry] : m_timers) {
        if (entry.due)
            enabled.emplace_back(entry.order, timer);
    }
    // Order numbers are unique, so the pointers never decide the sorting.
    std::sort(enabled.begin(), enabled.end());
    std::vector<WindowTimer*> timers;
    for (const auto& [order, timer] : enabled)
        timers.push_back(timer);
    return timers;
}

std::optional<std::int64_t> FakeTimerService::dueAt(const WindowTimer* timer) const
{
    // The cast only matches the map's key type; the timer is not modified.
    const auto it = m_timers.find(const_cast<WindowTimer*>(timer));
    if (it == m_timers.end())
        return std::nullopt;
    return it->second.due;
}

} // namespace wl::platform
