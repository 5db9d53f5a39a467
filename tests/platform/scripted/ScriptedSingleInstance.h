#pragma once

// The single-instance rule as a switch: whether another copy runs, the activation requests this copy sent,
// and requestActivation() to play a later copy asking this one to come to the front.

#include "platform/SystemInfo.h"

namespace wl::platform {

class ScriptedSingleInstance final : public ISingleInstance {
public:
    bool PrevInstance() override { return m_previous; }
    std::uint32_t ClaimError() override { return m_claimError; }
    void ActivatePrevInstance() override { ++m_activationsSent; }
    void setActivationHandler(std::function<void()> handler) override { m_handler = std::move(handler); }

    void setPrevInstance(bool previous) { m_previous = previous; }
    void setClaimError(std::uint32_t error) { m_claimError = error; }
    int activationsSent() const { return m_activationsSent; }
    // Runs the activation handler as a later copy's request would; false when none is set.
    bool requestActivation();

private:
    std::function<void()> m_handler;
    int m_activationsSent = 0;
    bool m_previous = false;
    std::uint32_t m_claimError = 0;
};

} // namespace wl::platform
