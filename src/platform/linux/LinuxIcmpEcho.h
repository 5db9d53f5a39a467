#pragma once

// Name resolution and ICMP echo on Linux: getaddrinfo, inet_addr and an ICMP socket (an unprivileged
// datagram socket where the system allows it, a raw socket otherwise).

#include "platform/IcmpEcho.h"

#include <cstdint>
#include <map>

namespace wl::platform {

class LinuxIcmpEcho final : public IIcmpEcho {
public:
    LinuxIcmpEcho() = default;
    ~LinuxIcmpEcho() override;
    LinuxIcmpEcho(const LinuxIcmpEcho&) = delete;
    LinuxIcmpEcho& operator=(const LinuxIcmpEcho&) = delete;

    // Nothing to start or clean up: both return 0.
    int WSAStartup(std::uint16_t versionRequested) override;
    int WSACleanup() override;
    bool gethostbyname(const std::string& name, std::array<std::uint8_t, 4>& firstAddress) override;
    std::uint32_t inet_addr(const std::string& text) override;

    IcmpHandle IcmpCreateFile() override;
    // One echo request; waits up to timeoutMs for its reply. An invalid handle, a buffer too small for the
    // reply and a failed send each leave a failure status in the reply record (never 0).
    std::uint32_t IcmpSendEcho(IcmpHandle handle, std::uint32_t destination, const std::string& requestData,
                               IcmpEchoReply& reply, std::uint32_t replySize, std::uint32_t timeoutMs) override;
    bool IcmpCloseHandle(IcmpHandle handle) override;

private:
    struct Socket {
        bool raw = false; // a raw socket sees IP headers, its own requests on loopback and foreign echoes
    };

    std::map<int, Socket> m_sockets;
};

} // namespace wl::platform
