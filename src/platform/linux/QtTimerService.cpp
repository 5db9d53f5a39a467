#include "platform/linux/QtTimerService.h"

#include "platform/ui/WindowTimer.h"

#include <QTimer>

namespace wl::platform {

QtTimerService::~QtTimerService()
{
    for (const auto& [timer, qtimer] : m_timers)
        delete qtimer;
}

void QtTimerService::timerChanged(WindowTimer* timer)
{
    auto found = m_timers.find(timer);
    if (found == m_timers.end()) {
        // A child of the window timer: it goes with it.
        auto* qtimer = new QTimer(timer);
        QObject::connect(qtimer, &QTimer::timeout, timer, [qtimer, timer] {
            // A fresh countdown (a new system timer) is not held back while this tick's handler runs.
            qtimer->start();
            timer->fire();
        });
        found = m_timers.emplace(timer, qtimer).first;
    }
    QTimer* qtimer = found->second;
    if (timer->Enabled() && timer->Interval() > 0)
        qtimer->start(timer->Interval());
    else
        qtimer->stop();
}

void QtTimerService::timerDestroyed(WindowTimer* timer)
{
    const auto found = m_timers.find(timer);
    if (found == m_timers.end())
        return;
    // The window timer's destruction deletes its child.
    found->second->stop();
    m_timers.erase(found);
}

} // namespace wl::platform
