/*
 * Runs pending Qt events on the calling thread; handlers run inside these calls, so callers' state
 * may change meanwhile.
 */
#include "platform/linux/QtEventPump.h"

#include <QCoreApplication>

namespace wl::platform {

void QtEventPump::DoEvents()
{
    QCoreApplication::processEvents();
}

void QtEventPump::WaitEvents()
{
    QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
}

} // namespace wl::platform
