#pragma once

// DoEvents: one pass over the pending events of the window thread; WaitEvents sleeps first when none is
// pending.

#include "platform/ui/EventPump.h"

namespace wl::platform {

class QtEventPump final : public IEventPump {
public:
    void DoEvents() override;
    void WaitEvents() override;
};

} // namespace wl::platform
