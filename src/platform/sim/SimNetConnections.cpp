/*
 * Opens and ends sessions by setting a flag on the computer that the share name points to. Both
 * calls take the name apart with ipcServer. The flag lives in the shared network, where
 * SimServiceControlManager checks it when a manager is opened.
 */
#include "platform/sim/SimNetConnections.h"

#include "platform/Win32Types.h"
#include "platform/sim/SimNames.h"

namespace wl::platform {

SimNetConnections::SimNetConnections(SimulatedNetwork& network) : m_network(network) {}

std::optional<std::string> SimNetConnections::ipcServer(const std::string& remoteName)
{
    constexpr std::string_view prefix = "\\\\";
    constexpr std::string_view share = "\\ipc$";
    std::string_view text(remoteName);
    // At least one character must remain for the name, so the shortest match is "\\A\ipc$" with 8
    // characters. The length check comes first because it keeps the substr positions in range.
    if (text.size() <= prefix.size() + share.size() || text.substr(0, prefix.size()) != prefix ||
        !SimNames::equal(text.substr(text.size() - share.size()), share))
        return std::nullopt;
    const std::string_view server = text.substr(prefix.size(), text.size() - prefix.size() - share.size());
    // Refuses deeper paths such as "\\A\B\ipc$".
    if (server.find('\\') != std::string_view::npos)
        return std::nullopt;
    return std::string(server);
}

std::uint32_t SimNetConnections::WNetAddConnection2A(const NetResource& resource, const std::string& password,
                                                     const std::string& userName, std::uint32_t flags)
{
    const auto server = ipcServer(resource.remoteName);
    if (!server)
        return win32::ERROR_BAD_NET_NAME;
    SimulatedNetwork::Computer* c = m_network.findComputer(*server);
    if (!c || !c->reachable)
        return win32::ERROR_BAD_NETPATH;
    // Password and user name play no part, and connecting twice succeeds.
    c->session = true;
    return win32::ERROR_SUCCESS;
}

std::uint32_t SimNetConnections::WNetCancelConnection2A(const std::string& name, std::uint32_t flags, bool force)
{
    const auto server = ipcServer(name);
    SimulatedNetwork::Computer* c = server ? m_network.findComputer(*server) : nullptr;
    // Reachability is not asked here, so a session can still be ended after its computer became
    // unreachable.
    if (!c || !c->session)
        return win32::ERROR_NOT_CONNECTED;
    c->session = false;
    return win32::ERROR_SUCCESS;
}

} // namespace wl::platform
