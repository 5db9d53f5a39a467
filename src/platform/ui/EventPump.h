#pragma once

// DoEvents: the one call that lets pending window messages run inside a handler.

namespace wl::platform {

class IEventPump {
public:
    virtual ~IEventPump() = default;
    virtual void DoEvents() = 0;
};

} // namespace wl::platform
