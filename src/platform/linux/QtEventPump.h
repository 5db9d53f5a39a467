#pragma once

// DoEvents: one pass over the pending events of the window thread.

#include "platform/ui/EventPump.h"

namespace wl::platform {

class QtEventPump final : public IEventPump {
public:
    void DoEvents() override;
};

} // namespace wl::platform
