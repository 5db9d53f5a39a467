#pragma once

// The "mapi.session" object of the simulated network: logon to the profiles it knows, and an outbox that
// keeps every message sent.

#include "platform/MapiSession.h"
#include "platform/sim/SimulatedNetwork.h"

#include <vector>

namespace wl::platform {

struct SentMail {
    std::string profile;
    std::string subject;
    std::string text;
    std::string recipient;
    bool operator==(const SentMail&) const = default;
};

class SimMapi final : public IMapi {
public:
    explicit SimMapi(SimulatedNetwork& network) : m_network(network) {}

    // The sessions refer to this object: they must not outlive it.
    std::unique_ptr<IMapiSession> CreateSession(AutomationError& error) override;

    // While set, no session object can be created (error 429).
    void setCreateFails(bool fails) { m_createFails = fails; }
    const std::vector<SentMail>& outbox() const { return m_outbox; }
    // Sessions logged on and not logged off yet, dropped ones included.
    int loggedOnSessions() const { return m_loggedOn; }

private:
    friend class SimMapiSession;

    SimulatedNetwork& m_network;
    std::vector<SentMail> m_outbox;
    bool m_createFails = false;
    int m_loggedOn = 0;
};

} // namespace wl::platform
