/*
 * Wraps the platform's socket and ICMP calls into the steps of one ping. Sockets must be started
 * before a name is resolved or an address pinged, and cleaned up afterwards. PingAddress turns its
 * own failures into status codes too, so PingStatusText can word each outcome the same way.
 */
#include "console/Module4.h"

#include "common/Ansi.h"
#include "common/NoWaiting.h"
#include "platform/Platform.h"
#include "platform/Win32Types.h"

#include <QStringList>
#include <cstdio>

namespace wl {

namespace {

constexpr std::uint16_t WinsockVersion11 = 0x0101;

struct StatusWord {
    std::int32_t code;
    const char* text;
};

// Holds the class's own codes as well: -1 is BadAddress and 11050 is SendFailed, so a change to
// either constant needs its row changed too.
constexpr StatusWord kStatusWords[] = {
    {-1, "inet_addr: bad IP format"},
    {0, "ip success"},
    {500, "ping timeout"},
    {11001, "ip buf too_small"},
    {11002, "ip dest net unreachable"},
    {11003, "ip dest host unreachable"},
    {11004, "ip dest prot unreachable"},
    {11005, "ip dest port unreachable"},
    {11006, "ip no resources"},
    {11007, "ip bad option"},
    {11008, "ip hw_error"},
    {11009, "ip packet too_big"},
    {11010, "ip req timed out"},
    {11011, "ip bad req"},
    {11012, "ip bad route"},
    {11013, "ip ttl expired transit"},
    {11014, "ip ttl expired reassem"},
    {11015, "ip param_problem"},
    {11016, "ip source quench"},
    {11017, "ip option too_big"},
    {11018, "ip bad destination"},
    {11019, "ip addr deleted"},
    {11020, "ip spec mtu change"},
    {11021, "ip mtu_change"},
    {11022, "ip unload"},
    {11023, "ip addr added"},
    {11050, "ip general failure"},
    {11255, "ip pending"},
};

} // namespace

// Windows counts successful starts, so each one needs its own StopWinsock.
bool Module4::StartWinsock()
{
    return platform::platform().sys.icmp->WSAStartup(WinsockVersion11) == 0;
}

void Module4::StopWinsock()
{
    // Inside a traversal the box does not wait.
    if (platform::platform().sys.icmp->WSACleanup() != 0)
        NoWaiting::box("Windows Sockets error occurred in Cleanup.", platform::mb::Exclamation, "Wardline");
}

QString Module4::ResolveHostAddress(const QString& name)
{
    std::array<std::uint8_t, 4> first{};
    if (!platform::platform().sys.icmp->gethostbyname(toAnsiString(name), first))
        return QString();
    return FormatIPv4Address(first);
}

QString Module4::FormatIPv4Address(const std::array<std::uint8_t, 4>& bytes)
{
    char text[16];
    const int size = std::snprintf(text, sizeof text, "%u.%u.%u.%u", unsigned(bytes[0]), unsigned(bytes[1]),
                                   unsigned(bytes[2]), unsigned(bytes[3]));
    return QString::fromLatin1(text, size);
}

// Pass a reply whose status is zero: if the send fills nothing, the status already there is what
// gets judged below.
std::int32_t Module4::PingAddress(const QString& address, const QString& data, platform::IcmpEchoReply& reply)
{
    platform::IIcmpEcho& icmp = *platform::platform().sys.icmp;
    const std::uint32_t destination = icmp.inet_addr(toAnsiString(address));
    if (destination == win32::INADDR_NONE_VALUE)
        return BadAddress;
    const platform::IcmpHandle handle = icmp.IcmpCreateFile();
    if (handle == platform::INVALID_ICMP_HANDLE)
        return SendFailed;
    const std::uint32_t replies =
        icmp.IcmpSendEcho(handle, destination, toAnsiString(data), reply, ReplyBufferSize, EchoTimeoutMs);
    // Closed before the outcome is judged, so neither return below leaves the handle open.
    icmp.IcmpCloseHandle(handle);
    // No reply and a status still zeroed: the record was never filled, which is no success.
    if (replies == 0 && reply.status == win32::IP_SUCCESS)
        return SendFailed;
    return static_cast<std::int32_t>(reply.status);
}

QString Module4::statusMeaning(std::int32_t status)
{
    for (const StatusWord& w : kStatusWords) {
        if (w.code == status)
            return QString::fromLatin1(w.text);
    }
    return QStringLiteral("unknown  msg returned");
}

QString Module4::PingStatusText(std::int32_t status)
{
    // Status 11010 gives "11010   [ ip req timed out ]". The code must stay in front:
    // fillServersPane takes a ping result starting with "0" as an answer, and no other number's
    // decimal text starts that way.
    const auto text = [](std::int32_t s) {
        return QString::number(s) + QStringLiteral("   [ ") + statusMeaning(s) + QStringLiteral(" ]");
    };
    // Every ping of a server that answers gives the same text: made once.
    if (status == 0) {
        static const QString answered = text(0);
        return answered;
    }
    return text(status);
}

} // namespace wl
