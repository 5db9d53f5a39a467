#pragma once

// The single-instance rule as a switch: whether another copy runs, the activation requests this copy sent,
// and requestActivation() to play a later copy asking this one to come to the front.

#include "platform/SystemInfo.h"

namespace wl::platform {

class ScriptedSingleInstance final : public ISingleInstance {
public:
    bool PrevInstance() override { return m_previous; }
    void ActivatePrevInstance() override { ++m_activationsSent; }
    void setActivationHandler(std::function<void()> handler) override { m_handler = std::move(handler); }

    void setPrevInstance(bool previous) { m_previous = previous; }
    int activationsSent() const { return m_activationsSent; }
    // Runs the activation handler as a later copy's request would; false when none is set.
    bool requestActivation();

private:
    std::function<void()> m_handler;
    int m_activationsSent = 0;
    bool m_previous = false;
};

} // namespace wl::platform
