#pragma once

// DoEvents: the one call that lets pending window messages run inside a handler. WaitEvents does the same
// but, when nothing is pending, sleeps until something comes (a timer tick, arriving data, input): a wait
// that loops on it costs no processor time.

namespace wl::platform {

class IEventPump {
public:
    virtual ~IEventPump() = default;
    virtual void DoEvents() = 0;
    virtual void WaitEvents() = 0;
};

} // namespace wl::platform
