#pragma once

// IPC$ sessions to the computers of the simulated network.

#include "platform/NetConnections.h"
#include "platform/sim/SimulatedNetwork.h"

#include <optional>

namespace wl::platform {

class SimNetConnections final : public INetConnections {
public:
    explicit SimNetConnections(SimulatedNetwork& network);

    // Only "\\NAME\ipc$" (any letter case) can be connected; NAME is a computer's name or address.
    std::uint32_t WNetAddConnection2A(const NetResource& resource, const std::string& password,
                                      const std::string& userName, std::uint32_t flags) override;
    std::uint32_t WNetCancelConnection2A(const std::string& name, std::uint32_t flags, bool force) override;

    // The NAME of "\\NAME\ipc$", or nullopt when the text is not of that form.
    static std::optional<std::string> ipcServer(const std::string& remoteName);

private:
    SimulatedNetwork& m_network;
};

} // namespace wl::platform
