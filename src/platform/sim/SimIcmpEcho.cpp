/*
 * Resolves names and answers echoes from the simulated network first, and hands what the network
 * does not know to the optional fallback. The constructor gives computers without an address one
 * of their own; addressOf and computerAt read that table in opposite directions, so the address
 * that gethostbyname returns leads IcmpSendEcho back to the same computer. An echo needs a handle
 * from IcmpCreateFile. The fallback's handle behind it is opened only when an echo leaves the
 * network, and is closed together with it or in the destructor.
 */
#include "platform/sim/SimIcmpEcho.h"

#include "platform/Win32Types.h"
#include "platform/sim/Ipv4Text.h"

#include <cstring>

namespace wl::platform {

namespace {

// Held in host order so that adding a counter moves the last octet first; the constructor converts
// each sum to network order.
constexpr std::uint32_t OwnAddressBase = 240u << 24; // 240.0.0.0

} // namespace

SimIcmpEcho::SimIcmpEcho(SimulatedNetwork& network, IIcmpEcho* fallback) : m_fallback(fallback), m_network(network)
{
    // In file order from 240.0.0.1, passing over the addresses that computers hold in the file.
    std::uint32_t next = 1;
    for (const std::string& name : m_network.computerNames()) {
        if (m_network.findComputer(name)->address)
            continue;
        std::uint32_t address = 0;
        do {
            const std::uint32_t host = OwnAddressBase + next++;
            address =
                Ipv4Text::toNetworkOrder({static_cast<std::uint8_t>(host >> 24), static_cast<std::uint8_t>(host >> 16),
                                          static_cast<std::uint8_t>(host >> 8), static_cast<std::uint8_t>(host)});
        } while (m_network.findComputerByAddress(address));
        m_ownAddresses.push_back({address, name});
    }
}

SimIcmpEcho::~SimIcmpEcho()
{
    if (!m_fallback)
        return;
    // Handles that the caller left open may still hold one of the fallback's, which nobody else
    // knows of and could close.
    for (const auto& [handle, entry] : m_handles) {
        if (entry.fallback)
            m_fallback->IcmpCloseHandle(*entry.fallback);
    }
}

int SimIcmpEcho::WSAStartup(std::uint16_t versionRequested)
{
    if (m_winsockFails)
        return WINSOCK_NOT_READY;
    // The start succeeds even if the fallback is absent or fails to start. The flag records which
    // it was, so that WSACleanup ends only fallback starts that took place.
    m_startups.push_back(m_fallback && m_fallback->WSAStartup(versionRequested) == 0);
    return 0;
}

int SimIcmpEcho::WSACleanup()
{
    if (m_startups.empty())
        return SOCKET_ERROR_RESULT;
    // The latest start is undone first. Its entry goes before the fallback is asked, so a failure
    // there still counts as one cleanup here.
    const bool fallbackStarted = m_startups.back();
    m_startups.pop_back();
    if (fallbackStarted && m_fallback->WSACleanup() != 0)
        return SOCKET_ERROR_RESULT;
    return 0;
}

bool SimIcmpEcho::gethostbyname(const std::string& name, std::array<std::uint8_t, 4>& firstAddress)
{
    // A dotted address is its own host entry.
    if (const auto bytes = Ipv4Text::parse(name)) {
        firstAddress = *bytes;
        return true;
    }
    // A name that the network knows is settled here: without an address it fails and is not looked
    // up in the fallback.
    if (const SimulatedNetwork::Computer* c = m_network.findComputer(name)) {
        const std::optional<std::uint32_t> address = addressOf(*c);
        if (!address)
            return false;
        // The address is in network byte order, so its bytes already lie in memory as the four
        // octets from left to right.
        std::memcpy(firstAddress.data(), &*address, firstAddress.size());
        return true;
    }
    return m_fallback && m_fallback->gethostbyname(name, firstAddress);
}

std::uint32_t SimIcmpEcho::inet_addr(const std::string& text)
{
    const auto bytes = Ipv4Text::parse(text);
    return bytes ? Ipv4Text::toNetworkOrder(*bytes) : win32::INADDR_NONE_VALUE;
}

IcmpHandle SimIcmpEcho::IcmpCreateFile()
{
    if (m_icmpCreateFails)
        return INVALID_ICMP_HANDLE;
    const IcmpHandle h = m_nextHandle;
    // The counter only moves forward (0x2000, 0x2004, 0x2008), so the number of a closed handle is
    // not given to the next one.
    m_nextHandle += 4;
    m_handles.emplace(h, Handle{});
    return h;
}

std::uint32_t SimIcmpEcho::IcmpSendEcho(IcmpHandle handle, std::uint32_t destination, const std::string& requestData,
                                        IcmpEchoReply& reply, std::uint32_t replySize, std::uint32_t timeoutMs)
{
    const auto it = m_handles.find(handle);
    if (it == m_handles.end()) {
        reply.status = win32::IP_GENERAL_FAILURE;
        return 0;
    }
    if (const SimulatedNetwork::Computer* c = computerAt(destination)) {
        // The buffer must hold the reply record and the echoed data. This is checked before
        // reachability, so a short buffer gives IP_BUF_TOO_SMALL for an unreachable computer too.
        if (replySize < win32::ICMP_ECHO_REPLY_SIZE + requestData.size()) {
            reply.status = win32::IP_BUF_TOO_SMALL;
            return 0;
        }
        // The timeout is reported at once; timeoutMs is not waited for.
        if (!c->reachable) {
            reply.address = 0;
            reply.status = win32::IP_REQ_TIMED_OUT;
            reply.roundTripTime = 0;
            reply.data.clear();
            return 0;
        }
        reply.address = destination;
        reply.status = win32::IP_SUCCESS;
        reply.roundTripTime = 1;
        reply.data.assign(requestData.begin(), requestData.end());
        return 1;
    }
    // Outside the network: the fallback answers, or nothing does.
    if (!m_fallback) {
        reply.status = win32::IP_REQ_TIMED_OUT;
        return 0;
    }
    Handle& entry = it->second;
    // Opened once and kept for later echoes. After a failed open the entry stays empty, so the
    // next echo tries again.
    if (!entry.fallback) {
        const IcmpHandle fh = m_fallback->IcmpCreateFile();
        if (fh == INVALID_ICMP_HANDLE) {
            reply.status = win32::IP_GENERAL_FAILURE;
            return 0;
        }
        entry.fallback = fh;
    }
    return m_fallback->IcmpSendEcho(*entry.fallback, destination, requestData, reply, replySize, timeoutMs);
}

std::optional<std::uint32_t> SimIcmpEcho::addressOf(const SimulatedNetwork::Computer& computer) const
{
    if (computer.address)
        return computer.address;
    for (const OwnAddress& own : m_ownAddresses) {
        if (own.computer == computer.name)
            return own.address;
    }
    return std::nullopt;
}

SimulatedNetwork::Computer* SimIcmpEcho::computerAt(std::uint32_t address)
{
    // Addresses from the file are looked up first; the constructor kept its own ones clear of
    // them.
    if (SimulatedNetwork::Computer* c = m_network.findComputerByAddress(address))
        return c;
    for (const OwnAddress& own : m_ownAddresses) {
        if (own.address == address)
            return m_network.findComputer(own.computer);
    }
    return nullptr;
}

bool SimIcmpEcho::IcmpCloseHandle(IcmpHandle handle)
{
    const auto it = m_handles.find(handle);
    if (it == m_handles.end())
        return false;
    // An entry holds a fallback handle only if m_fallback was there to open it, so the pointer
    // needs no check.
    if (it->second.fallback)
        m_fallback->IcmpCloseHandle(*it->second.fallback);
    m_handles.erase(it);
    return true;
}

} // namespace wl::platform
