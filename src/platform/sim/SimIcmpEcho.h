#pragma once

// Name resolution and ICMP echo for the simulated network. Names and addresses of the network are answered
// here; everything else goes to the fallback (the real service, or a fake in tests), which may be absent.
// A computer without an address in the file resolves to one of its own from 240.0.0.0/4 (reserved, never
// routed), which only this service answers: its echo is never sent out.

#include "platform/IcmpEcho.h"
#include "platform/sim/SimulatedNetwork.h"

#include <cstddef>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace wl::platform {

class SimIcmpEcho final : public IIcmpEcho {
public:
    // What WSAStartup returns while it is made to fail (WSASYSNOTREADY).
    static constexpr int WINSOCK_NOT_READY = 10091;
    static constexpr int SOCKET_ERROR_RESULT = -1;

    SimIcmpEcho(SimulatedNetwork& network, IIcmpEcho* fallback);
    ~SimIcmpEcho() override;

    int WSAStartup(std::uint16_t versionRequested) override;
    int WSACleanup() override;
    bool gethostbyname(const std::string& name, std::array<std::uint8_t, 4>& firstAddress) override;
    std::uint32_t inet_addr(const std::string& text) override;
    IcmpHandle IcmpCreateFile() override;
    std::uint32_t IcmpSendEcho(IcmpHandle handle, std::uint32_t destination, const std::string& requestData,
                               IcmpEchoReply& reply, std::uint32_t replySize, std::uint32_t timeoutMs) override;
    bool IcmpCloseHandle(IcmpHandle handle) override;

    void setWinsockFails(bool fails) { m_winsockFails = fails; }
    void setIcmpCreateFails(bool fails) { m_icmpCreateFails = fails; }

    std::size_t openHandleCount() const { return m_handles.size(); }
    // WSAStartup calls not yet matched by WSACleanup.
    std::size_t winsockStartups() const { return m_startups.size(); }

private:
    // A sim handle and the fallback's handle behind it, opened at its first echo outside the network.
    struct Handle {
        std::optional<IcmpHandle> fallback;
    };

    struct OwnAddress {
        std::uint32_t address; // network byte order
        std::string computer;
    };

    std::optional<std::uint32_t> addressOf(const SimulatedNetwork::Computer& computer) const;
    SimulatedNetwork::Computer* computerAt(std::uint32_t address);

    IIcmpEcho* m_fallback;
    SimulatedNetwork& m_network;
    std::vector<OwnAddress> m_ownAddresses;
    std::map<IcmpHandle, Handle> m_handles;
    IcmpHandle m_nextHandle = 0x2000;
    std::vector<bool> m_startups; // per open WSAStartup: whether the fallback started with it
    bool m_winsockFails = false;
    bool m_icmpCreateFails = false;
};

} // namespace wl::platform
