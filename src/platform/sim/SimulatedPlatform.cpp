/*
 * Wires one network model into all the simulated services, so that a change made through one can
 * show in another, and hands the services out through fill.
 */
#include "platform/sim/SimulatedPlatform.h"

namespace wl::platform {

SimulatedPlatform::SimulatedPlatform(const NetworkDescription& description, IClock& clock, IIcmpEcho* icmpFallback)
    : m_clock(clock), m_network(description, clock), m_scm(m_network), m_icmp(m_network, icmpFallback),
      m_net(m_network), m_browser(m_network), m_messenger(m_network), m_mapi(m_network), m_system(m_network)
{
}

// The pointers lead to members of this object, which must outlive their use.
void SimulatedPlatform::fill(SystemServices& services)
{
    services.scm = &m_scm;
    services.icmp = &m_icmp;
    services.net = &m_net;
    services.browser = &m_browser;
    services.messenger = &m_messenger;
    services.mapi = &m_mapi;
    services.system = &m_system;
    services.clock = &m_clock;
}

} // namespace wl::platform
