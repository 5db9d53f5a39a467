#pragma once

// The system services of a simulated network in one object: it owns the model and one implementation of
// each interface over it, plus the hooks through which tests make the services fail.

#include "platform/SystemServices.h"
#include "platform/sim/SimIcmpEcho.h"
#include "platform/sim/SimMapi.h"
#include "platform/sim/SimMessenger.h"
#include "platform/sim/SimNetConnections.h"
#include "platform/sim/SimNetworkBrowser.h"
#include "platform/sim/SimServiceControlManager.h"
#include "platform/sim/SimSystemInfo.h"
#include "platform/sim/SimulatedNetwork.h"

namespace wl::platform {

class SimulatedPlatform final {
public:
    // icmpFallback answers names and addresses outside the network; null: nothing outside answers.
    SimulatedPlatform(const NetworkDescription& description, IClock& clock, IIcmpEcho* icmpFallback = nullptr);
    SimulatedPlatform(const SimulatedPlatform&) = delete;
    SimulatedPlatform& operator=(const SimulatedPlatform&) = delete;

    // Sets the services this platform provides (and its clock); leaves the others as they are.
    void fill(SystemServices& services);

    SimulatedNetwork& network() { return m_network; }
    SimServiceControlManager& scm() { return m_scm; }
    SimIcmpEcho& icmp() { return m_icmp; }
    SimNetConnections& net() { return m_net; }
    SimNetworkBrowser& browser() { return m_browser; }
    SimMessenger& messenger() { return m_messenger; }
    SimMapi& mapi() { return m_mapi; }
    SimSystemInfo& system() { return m_system; }

    // Service control manager and ICMP handles opened and not yet closed.
    std::size_t openHandleCount() const { return m_scm.openHandleCount() + m_icmp.openHandleCount(); }
    bool hasSession(std::string_view computer) { return m_network.hasSession(computer); }

    void setWinsockFails(bool fails) { m_icmp.setWinsockFails(fails); }
    void setIcmpCreateFails(bool fails) { m_icmp.setIcmpCreateFails(fails); }
    void setMessengerResult(std::optional<std::uint32_t> result) { m_messenger.setResult(result); }
    void setMapiCreateFails(bool fails) { m_mapi.setCreateFails(fails); }
    void setPlatformId(std::uint32_t platformId) { m_system.setPlatformId(platformId); }

    const std::vector<SentNetMessage>& sentMessages() const { return m_messenger.sent(); }
    const std::vector<SentMail>& outbox() const { return m_mapi.outbox(); }

private:
    IClock& m_clock;
    SimulatedNetwork m_network;
    SimServiceControlManager m_scm;
    SimIcmpEcho m_icmp;
    SimNetConnections m_net;
    SimNetworkBrowser m_browser;
    SimMessenger m_messenger;
    SimMapi m_mapi;
    SimSystemInfo m_system;
};

} // namespace wl::platform
