/*
 * Answers name lookups and echoes from memory, without sockets. Handles come from a counter and
 * stay in a set until closed; an echo needs such an open handle and the address that the lookup of
 * "localhost" gives. The public counters and sets let a test check afterwards what was called and
 * whether everything opened was closed.
 */
#pragma once

// The ICMP fallback in tests: it knows "localhost", answers the loopback address and times out for every
// other one, and counts what it was asked.

#include "platform/IcmpEcho.h"
#include "platform/Win32Types.h"

#include <cstring>
#include <set>

namespace wl::test {

class FakeIcmpEcho final : public platform::IIcmpEcho {
public:
    static constexpr std::array<std::uint8_t, 4> LOOPBACK = {127, 0, 0, 1};

    int WSAStartup(std::uint16_t) override
    {
        ++startups;
        return 0;
    }
    int WSACleanup() override
    {
        --startups;
        return 0;
    }
    bool gethostbyname(const std::string& name, std::array<std::uint8_t, 4>& firstAddress) override
    {
        lookups.insert(name);
        if (name != "localhost")
            return false;
        firstAddress = LOOPBACK;
        return true;
    }
    std::uint32_t inet_addr(const std::string&) override { return win32::INADDR_NONE_VALUE; }
    platform::IcmpHandle IcmpCreateFile() override
    {
        const platform::IcmpHandle h = m_next++;
        open.insert(h);
        return h;
    }
    std::uint32_t IcmpSendEcho(platform::IcmpHandle handle, std::uint32_t destination, const std::string& data,
                               platform::IcmpEchoReply& reply, std::uint32_t, std::uint32_t) override
    {
        ++sends;
        lastHandle = handle;
        std::uint32_t loopback = 0;
        // Both sides hold the bytes in memory order, so the comparison works on any byte order.
        std::memcpy(&loopback, LOOPBACK.data(), sizeof loopback);
        // A closed or unknown handle looks like a timeout too; only the status of the reply is
        // written then.
        if (!open.count(handle) || destination != loopback) {
            reply.status = win32::IP_REQ_TIMED_OUT;
            return 0;
        }
        reply.address = destination;
        reply.status = win32::IP_SUCCESS;
        reply.data.assign(data.begin(), data.end());
        return 1;
    }
    // True for the first close of a handle, false for a second one.
    bool IcmpCloseHandle(platform::IcmpHandle handle) override { return open.erase(handle) == 1; }

    // A balance, not a total: it is back at 0 once every startup has had its cleanup.
    int startups = 0;
    int sends = 0;
    platform::IcmpHandle lastHandle = 0;
    std::set<platform::IcmpHandle> open;
    std::set<std::string> lookups;

private:
    // Handles run 77, 78 and so on, which keeps the first ones apart from lastHandle's initial 0.
    platform::IcmpHandle m_next = 77;
};

} // namespace wl::test
