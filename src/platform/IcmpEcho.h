#pragma once

// Windows Sockets 1.1 name resolution and the ICMP echo service (wsock32 and icmp.dll).

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace wl::platform {

using IcmpHandle = std::intptr_t;
inline constexpr IcmpHandle INVALID_ICMP_HANDLE = -1;

// ICMP_ECHO_REPLY: the fields the program reads. Status is left 0 by a caller that zeroes the buffer.
struct IcmpEchoReply {
    std::uint32_t address = 0; // network byte order
    std::uint32_t status = 0;
    std::uint32_t roundTripTime = 0;
    std::vector<std::uint8_t> data;
};

class IIcmpEcho {
public:
    virtual ~IIcmpEcho() = default;

    // 0 when the sockets layer started.
    virtual int WSAStartup(std::uint16_t versionRequested) = 0;
    // 0 on success.
    virtual int WSACleanup() = 0;
    // The first IPv4 address of the host entry, bytes in network order; false when no entry is found.
    virtual bool gethostbyname(const std::string& name, std::array<std::uint8_t, 4>& firstAddress) = 0;
    // The address in network byte order, or INADDR_NONE (0xFFFFFFFF) for a text that does not parse.
    virtual std::uint32_t inet_addr(const std::string& text) = 0;

    virtual IcmpHandle IcmpCreateFile() = 0;
    // Returns the number of replies; the reply record holds the status either way.
    virtual std::uint32_t IcmpSendEcho(IcmpHandle handle, std::uint32_t destination, const std::string& requestData,
                                       IcmpEchoReply& reply, std::uint32_t replySize, std::uint32_t timeoutMs) = 0;
    virtual bool IcmpCloseHandle(IcmpHandle handle) = 0;
};

} // namespace wl::platform
