#include "support/Waiting.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QTimer>

namespace wl::testing {

bool waitUntil(const std::function<bool()>& done, int boundMs)
{
    // Wakes the wait now and then for a condition that no event tells of (a file, another process).
    QTimer wake;
    wake.start(10);
    const QDeadlineTimer bound(boundMs);
    while (!done()) {
        if (bound.hasExpired())
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
    }
    return true;
}

} // namespace wl::testing
