/*
 * Sends single ICMP echo requests over a Linux socket and reports the outcome in Win32 terms.
 * IcmpCreateFile opens a socket and records its kind, IcmpSendEcho builds a packet, sends it and
 * polls until a matching answer or the deadline, and IcmpCloseHandle drops the socket. The kind
 * decides how answers arrive: a datagram socket gets replies without an IP header and errors
 * through its error queue, while a raw socket reads both as whole IP datagrams. Each request
 * carries a number from one process-wide counter, by which the readers pick their own answer out
 * of other traffic. A handle is valid only while it is in m_sockets.
 */
#include "platform/linux/LinuxIcmpEcho.h"

#include "platform/Win32Types.h"

#include <algorithm>
#include <arpa/inet.h>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <linux/errqueue.h>
#include <netdb.h>
#include <netinet/in.h>
#include <netinet/ip.h>
#include <netinet/ip_icmp.h>
#include <optional>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace wl::platform {

namespace {

using Clock = std::chrono::steady_clock;

// Statuses that errorStatus needs and Win32Types.h does not define.
constexpr std::uint32_t IP_PACKET_TOO_BIG = 11009;
constexpr std::uint32_t IP_TTL_EXPIRED_REASSEM = 11014;
constexpr std::uint32_t IP_PARAM_PROBLEM = 11015;
constexpr std::uint32_t IP_SOURCE_QUENCH = 11016;
// Type, code, checksum (2), id (2) and sequence (2), with the data after them.
constexpr std::size_t IcmpHeaderSize = 8;
// Room the reply buffer must offer beyond the record and the echoed data (an ICMP error's header).
constexpr std::uint32_t ReplyBufferSlack = 8;

// Shared by all instances, so two of them in one process do not send the same number at the same
// time. It is incremented before use, starts at 1 and wraps to 0 after 65535.
std::atomic<std::uint16_t> g_sequence{0};

// The Internet checksum: the complement of the one's complement sum of big-endian 16-bit words.
// For id 0x1234, sequence 1 and no data the words 0x0800, 0x1234 and 0x0001 add up to 0x1A35, and
// the result is 0xE5CA.
std::uint16_t checksum(const std::uint8_t* data, std::size_t size)
{
    std::uint32_t sum = 0;
    for (std::size_t i = 0; i + 1 < size; i += 2)
        sum += static_cast<std::uint32_t>(data[i] << 8 | data[i + 1]);
    // An odd last byte counts as the high half of a word whose low half is zero.
    if (size % 2)
        sum += static_cast<std::uint32_t>(data[size - 1] << 8);
    // Adds the carries back in, 0x1FFFE becoming 0xFFFF. It loops because one folding can itself
    // carry.
    while (sum >> 16)
        sum = (sum & 0xFFFF) + (sum >> 16);
    return static_cast<std::uint16_t>(~sum);
}

// Network order, high byte first. The caller must have checked that two bytes are there.
std::uint16_t readU16(const std::uint8_t* p)
{
    return static_cast<std::uint16_t>(p[0] << 8 | p[1]);
}

// Builds the ICMP message without an IP header, which the kernel adds for both kinds of socket.
// The code byte stays 0 from the initial fill.
std::vector<std::uint8_t> echoRequest(std::uint16_t id, std::uint16_t sequence, const std::string& data)
{
    std::vector<std::uint8_t> packet(IcmpHeaderSize + data.size(), 0);
    packet[0] = ICMP_ECHO;
    packet[4] = static_cast<std::uint8_t>(id >> 8);
    packet[5] = static_cast<std::uint8_t>(id);
    packet[6] = static_cast<std::uint8_t>(sequence >> 8);
    packet[7] = static_cast<std::uint8_t>(sequence);
    std::memcpy(packet.data() + IcmpHeaderSize, data.data(), data.size());
    // Must come after all other bytes are set and while bytes 2 and 3 are still zero, since the
    // sum covers its own field.
    const std::uint16_t sum = checksum(packet.data(), packet.size());
    packet[2] = static_cast<std::uint8_t>(sum >> 8);
    packet[3] = static_cast<std::uint8_t>(sum);
    return packet;
}

// The echo status for an ICMP error message.
std::uint32_t errorStatus(std::uint8_t type, std::uint8_t code)
{
    using namespace win32;
    switch (type) {
    case ICMP_DEST_UNREACH:
        switch (code) {
        case ICMP_NET_UNREACH:
        case ICMP_NET_UNKNOWN:
        case ICMP_NET_ANO:
        case ICMP_NET_UNR_TOS:
            return IP_DEST_NET_UNREACHABLE;
        case ICMP_PROT_UNREACH:
            return IP_DEST_PROT_UNREACHABLE;
        case ICMP_PORT_UNREACH:
            return IP_DEST_PORT_UNREACHABLE;
        // The datagram was too large for a link and was not allowed to be split.
        case ICMP_FRAG_NEEDED:
            return IP_PACKET_TOO_BIG;
        // The remaining unreachable codes, such as a host that is unknown or administratively
        // barred, count as the host being unreachable.
        default:
            return IP_DEST_HOST_UNREACHABLE;
        }
    case ICMP_TIME_EXCEEDED:
        return code == ICMP_EXC_FRAGTIME ? IP_TTL_EXPIRED_REASSEM : IP_TTL_EXPIRED_TRANSIT;
    case ICMP_PARAMETERPROB:
        return IP_PARAM_PROBLEM;
    case ICMP_SOURCE_QUENCH:
        return IP_SOURCE_QUENCH;
    default:
        return IP_GENERAL_FAILURE;
    }
}

// For a request that never left: the kernel's errno takes the place of an ICMP message.
std::uint32_t sendErrorStatus(int error)
{
    switch (error) {
    case ENETUNREACH:
        return win32::IP_DEST_NET_UNREACHABLE;
    case EHOSTUNREACH:
        return win32::IP_DEST_HOST_UNREACHABLE;
    default:
        return win32::IP_GENERAL_FAILURE;
    }
}

// What identifies one request while its answer is awaited, and what is needed to fill the reply
// record.
struct Echo {
    int fd;
    bool raw;
    std::uint16_t id;
    std::uint16_t sequence;
    // Bytes of echoed data the caller's buffer can hold after the fixed record.
    std::uint32_t replyDataRoom;
    Clock::time_point sent;
};

// Our own echo request inside an ICMP message (an error quotes the datagram it is about).
bool isOurRequest(const Echo& echo, const std::uint8_t* icmp, std::size_t size, bool checkId)
{
    // The size test comes first because it guards the reads at offsets 4 and 6. checkId is false
    // for a datagram socket, where the system has put its own id in place of ours.
    return size >= IcmpHeaderSize && icmp[0] == ICMP_ECHO && readU16(icmp + 6) == echo.sequence &&
           (!checkId || readU16(icmp + 4) == echo.id);
}

// Completes the record for a reply or an error. The time is cut to whole milliseconds, so an
// answer after 0.7 ms shows 0. Errors pass no data, which leaves the data empty.
void fillReply(const Echo& echo, IcmpEchoReply& reply, std::uint32_t status, std::uint32_t address,
               const std::uint8_t* data, std::size_t dataSize)
{
    reply.status = status;
    reply.address = address;
    reply.roundTripTime = static_cast<std::uint32_t>(
        std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - echo.sent).count());
    // Data beyond the caller's room is dropped and not treated as an error.
    const std::size_t kept = std::min<std::size_t>(dataSize, echo.replyDataRoom);
    reply.data.assign(data, data + kept);
}

// One datagram from the socket: true when it settled the echo.
bool readDatagram(const Echo& echo, IcmpEchoReply& reply)
{
    // Larger than the biggest possible IPv4 datagram (65535 bytes), so nothing is cut off.
    std::uint8_t buffer[65536];
    sockaddr_in from{};
    socklen_t fromSize = sizeof from;
    const ssize_t got = ::recvfrom(echo.fd, buffer, sizeof buffer, 0, reinterpret_cast<sockaddr*>(&from), &fromSize);
    if (got <= 0)
        return false;
    const std::uint8_t* icmp = buffer;
    std::size_t size = static_cast<std::size_t>(got);
    if (echo.raw) {
        // The low four bits of the first byte give the IP header length in 32-bit words: 0x45
        // means 5 * 4 = 20 bytes.
        const std::size_t ipHeader = static_cast<std::size_t>(buffer[0] & 0x0F) * 4;
        if (size < ipHeader + IcmpHeaderSize)
            return false;
        icmp += ipHeader;
        size -= ipHeader;
    }
    if (size < IcmpHeaderSize)
        return false;

    if (icmp[0] == ICMP_ECHOREPLY) {
        // A datagram socket's replies are already filtered by the system, which also rewrites the id.
        if (readU16(icmp + 6) != echo.sequence || (echo.raw && readU16(icmp + 4) != echo.id))
            return false;
        fillReply(echo, reply, win32::IP_SUCCESS, from.sin_addr.s_addr, icmp + IcmpHeaderSize, size - IcmpHeaderSize);
        return true;
    }
    // A raw socket also sees echo requests, including its own on loopback; those are not answers,
    // and false lets the caller go on waiting.
    if (!echo.raw || icmp[0] == ICMP_ECHO)
        return false;
    // An error message quotes the IP header and the first bytes of the datagram it is about.
    const std::uint8_t* quoted = icmp + IcmpHeaderSize;
    const std::size_t quotedSize = size - IcmpHeaderSize;
    // 20 bytes is the shortest IP header, and byte 9 holds its protocol; other protocols' errors
    // belong to someone else.
    if (quotedSize < 20 || quoted[9] != IPPROTO_ICMP)
        return false;
    // The quoted header may carry options, so its length is read in the same way before the ICMP
    // part is located.
    const std::size_t quotedHeader = static_cast<std::size_t>(quoted[0] & 0x0F) * 4;
    if (quotedSize < quotedHeader || !isOurRequest(echo, quoted + quotedHeader, quotedSize - quotedHeader, true))
        return false;
    // The address is that of the machine that reported the error, often a router and not the
    // destination.
    fillReply(echo, reply, errorStatus(icmp[0], icmp[1]), from.sin_addr.s_addr, nullptr, 0);
    return true;
}

// An ICMP error that a datagram socket queued for one of its requests: true when it settled the echo.
bool readErrorQueue(const Echo& echo, IcmpEchoReply& reply)
{
    // Holds the start of the request that failed. Only its 8-byte ICMP header is examined, so a
    // longer request may be truncated here.
    std::uint8_t data[1024];
    std::uint8_t control[512];
    iovec io{data, sizeof data};
    msghdr message{};
    message.msg_iov = &io;
    message.msg_iovlen = 1;
    message.msg_control = control;
    message.msg_controllen = sizeof control;
    const ssize_t got = ::recvmsg(echo.fd, &message, MSG_ERRQUEUE);
    if (got < 0)
        return false;
    for (cmsghdr* c = CMSG_FIRSTHDR(&message); c; c = CMSG_NXTHDR(&message, c)) {
        if (c->cmsg_level != SOL_IP || c->cmsg_type != IP_RECVERR)
            continue;
        const auto* error = reinterpret_cast<const sock_extended_err*>(CMSG_DATA(c));
        // The entry is off the queue by now. If it is about an earlier request it is dropped, and
        // IcmpSendEcho keeps waiting for its own.
        if (error->ee_origin != SO_EE_ORIGIN_ICMP || !isOurRequest(echo, data, static_cast<std::size_t>(got), false))
            return false;
        // The kernel stores the reporting machine's address right behind the error record.
        const auto* offender = reinterpret_cast<const sockaddr_in*>(SO_EE_OFFENDER(error));
        fillReply(echo, reply, errorStatus(error->ee_type, error->ee_code), offender->sin_addr.s_addr, nullptr, 0);
        return true;
    }
    return false;
}

} // namespace

// Closes the sockets whose handles were not closed by the caller.
LinuxIcmpEcho::~LinuxIcmpEcho()
{
    for (const auto& [fd, socket] : m_sockets)
        ::close(fd);
}

int LinuxIcmpEcho::WSAStartup(std::uint16_t)
{
    return 0;
}

int LinuxIcmpEcho::WSACleanup()
{
    return 0;
}

bool LinuxIcmpEcho::gethostbyname(const std::string& name, std::array<std::uint8_t, 4>& firstAddress)
{
    // The name ends at its first NUL, as the ANSI text the call takes.
    const std::string text(name.c_str());
    if (text.empty())
        return false;
    // IPv4 only, as the result has room for four bytes. Naming one socket type keeps the resolver
    // from listing an address once per type.
    addrinfo hints{};
    hints.ai_family = AF_INET;
    hints.ai_socktype = SOCK_RAW;
    addrinfo* found = nullptr;
    if (::getaddrinfo(text.c_str(), nullptr, &hints, &found) != 0 || !found)
        return false;
    const auto* address = reinterpret_cast<const sockaddr_in*>(found->ai_addr);
    std::memcpy(firstAddress.data(), &address->sin_addr.s_addr, 4);
    ::freeaddrinfo(found);
    return true;
}

std::uint32_t LinuxIcmpEcho::inet_addr(const std::string& text)
{
    // The leading :: selects the C function; without it the method would call itself. Text that is
    // no address gives INADDR_NONE_VALUE.
    return ::inet_addr(text.c_str());
}

IcmpHandle LinuxIcmpEcho::IcmpCreateFile()
{
    bool raw = false;
    // Tried first because it needs no privilege beyond the system's group setting. Close-on-exec
    // keeps the socket out of programs started later.
    int fd = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, IPPROTO_ICMP);
    if (fd >= 0) {
        // Without this option the socket would not queue ICMP errors, and readErrorQueue would
        // have nothing to read.
        const int on = 1;
        ::setsockopt(fd, SOL_IP, IP_RECVERR, &on, sizeof on);
    } else {
        fd = ::socket(AF_INET, SOCK_RAW | SOCK_CLOEXEC, IPPROTO_ICMP);
        raw = true;
    }
    if (fd < 0)
        return INVALID_ICMP_HANDLE;
    // The descriptor itself is the handle; its kind is kept for IcmpSendEcho.
    m_sockets[fd] = Socket{raw};
    return fd;
}

std::uint32_t LinuxIcmpEcho::IcmpSendEcho(IcmpHandle handle, std::uint32_t destination, const std::string& requestData,
                                          IcmpEchoReply& reply, std::uint32_t replySize, std::uint32_t timeoutMs)
{
    // Clears what an earlier call left, so each early return only has to set the status.
    reply = IcmpEchoReply{};
    const auto socket = m_sockets.find(static_cast<int>(handle));
    if (socket == m_sockets.end()) {
        reply.status = win32::IP_GENERAL_FAILURE;
        return 0;
    }
    // Summed in 64 bits so that it cannot wrap. A request of 32 bytes needs 28 + 32 + 8 = 68.
    const std::uint64_t needed = std::uint64_t{win32::ICMP_ECHO_REPLY_SIZE} + requestData.size() + ReplyBufferSlack;
    if (replySize < needed) {
        reply.status = win32::IP_BUF_TOO_SMALL;
        return 0;
    }

    // The check above guarantees that the subtraction for the data room does not go below zero: a
    // size of 68 leaves 40. The id is the low 16 bits of the process id.
    Echo echo{socket->first,
              socket->second.raw,
              static_cast<std::uint16_t>(::getpid()),
              ++g_sequence,
              replySize - win32::ICMP_ECHO_REPLY_SIZE,
              Clock::now()};
    const std::vector<std::uint8_t> packet = echoRequest(echo.id, echo.sequence, requestData);
    sockaddr_in to{};
    to.sin_family = AF_INET;
    to.sin_addr.s_addr = destination;
    if (::sendto(echo.fd, packet.data(), packet.size(), 0, reinterpret_cast<const sockaddr*>(&to), sizeof to) < 0) {
        reply.status = sendErrorStatus(errno);
        return 0;
    }

    // Fixed once, so unrelated datagrams that wake the loop do not lengthen the wait.
    const Clock::time_point deadline = echo.sent + std::chrono::milliseconds(timeoutMs);
    for (;;) {
        // Rounded up: with 0.4 ms left, poll waits 1 ms and does not give up early. With a timeout
        // of 0 the loop ends before it polls.
        const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - Clock::now()).count();
        if (left <= 0)
            break;
        pollfd wait{echo.fd, POLLIN, 0};
        const int ready = ::poll(&wait, 1, static_cast<int>(left));
        // A signal interrupted the wait; the remaining time is worked out again.
        if (ready < 0 && errno == EINTR)
            continue;
        if (ready <= 0)
            break;
        // When a reader returns false, the datagram or entry was not ours and the loop waits on.
        // When it returns true the record is filled, and the result is 1 only for a real reply.
        if ((wait.revents & POLLERR) && readErrorQueue(echo, reply))
            return reply.status == win32::IP_SUCCESS ? 1 : 0;
        if ((wait.revents & POLLIN) && readDatagram(echo, reply))
            return reply.status == win32::IP_SUCCESS ? 1 : 0;
    }
    reply = IcmpEchoReply{};
    reply.status = win32::IP_REQ_TIMED_OUT;
    return 0;
}

// Erasing the entry makes a second close of the same handle return false, and keeps a number the
// system reuses from passing as this socket.
bool LinuxIcmpEcho::IcmpCloseHandle(IcmpHandle handle)
{
    const auto socket = m_sockets.find(static_cast<int>(handle));
    if (socket == m_sockets.end())
        return false;
    ::close(socket->first);
    m_sockets.erase(socket);
    return true;
}

} // namespace wl::platform
