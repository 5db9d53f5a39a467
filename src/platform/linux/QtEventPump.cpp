#include "platform/linux/QtEventPump.h"

#include <QCoreApplication>

namespace wl::platform {

void QtEventPump::DoEvents()
{
    QCoreApplication::processEvents();
}

} // namespace wl::platform
