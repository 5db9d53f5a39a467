#pragma once

// An echo service that hands every call to another one: a test or a benchmark overrides the calls it watches
// or makes fail.

#include "platform/IcmpEcho.h"

namespace wl::platform {

class ForwardingIcmpEcho : public IIcmpEcho {
public:
    explicit ForwardingIcmpEcho(IIcmpEcho& inner) : m_inner(inner) {}

    int WSAStartup(std::uint16_t version) override { return m_inner.WSAStartup(version); }
    int WSACleanup() override { return m_inner.WSACleanup(); }
    bool gethostbyname(const std::string& name, std::array<std::uint8_t, 4>& address) override
    {
        return m_inner.gethostbyname(name, address);
    }
    std::uint32_t inet_addr(const std::string& text) override { return m_inner.inet_addr(text); }
    IcmpHandle IcmpCreateFile() override { return m_inner.IcmpCreateFile(); }
    std::uint32_t IcmpSendEcho(IcmpHandle handle, std::uint32_t destination, const std::string& data,
                               IcmpEchoReply& reply, std::uint32_t replySize, std::uint32_t timeoutMs) override
    {
        return m_inner.IcmpSendEcho(handle, destination, data, reply, replySize, timeoutMs);
    }
    bool IcmpCloseHandle(IcmpHandle handle) override { return m_inner.IcmpCloseHandle(handle); }

private:
    IIcmpEcho& m_inner;
};

// The other service, with a sockets clean-up that fails after it ran.
class CleanupFailingIcmpEcho final : public ForwardingIcmpEcho {
public:
    using ForwardingIcmpEcho::ForwardingIcmpEcho;

    int WSACleanup() override
    {
        ForwardingIcmpEcho::WSACleanup();
        return -1;
    }
};

} // namespace wl::platform
