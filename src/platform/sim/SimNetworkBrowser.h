#pragma once

// The network neighbourhood of the simulated network: its computers in the order of its description.

#include "platform/NetworkBrowser.h"
#include "platform/sim/SimulatedNetwork.h"

namespace wl::platform {

class SimNetworkBrowser final : public INetworkBrowser {
public:
    explicit SimNetworkBrowser(SimulatedNetwork& network) : m_network(network) {}
    std::vector<std::string> Computers() override { return m_network.computerNames(); }

private:
    SimulatedNetwork& m_network;
};

} // namespace wl::platform
