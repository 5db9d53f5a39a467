#pragma once

// The ping's steps: Windows Sockets start and clean-up, name resolution, one ICMP echo and the wording of its
// status as a PingResult (the status code, three blanks, "[ ", the status text, " ]").

#include <QString>
#include <array>
#include <cstdint>

namespace wl::platform {
struct IcmpEchoReply;
}

namespace wl {

class Module4 final {
public:
    Module4() = delete;

    // Status of an echo that could not be sent (no sockets layer, no ICMP handle, no reply record filled).
    static constexpr std::int32_t SendFailed = 11050;
    // Status of an address text that is not a dotted address.
    static constexpr std::int32_t BadAddress = -1;
    // The echo: its data, the reply buffer (one reply record and room for 250 echoed bytes) and the time-out.
    static constexpr char EchoData[] = "HelloServer";
    static constexpr std::uint32_t ReplyBufferSize = 278;
    static constexpr std::uint32_t EchoTimeoutMs = 500;

    // True when Windows Sockets 1.1 started.
    static bool StartWinsock();
    // Cleans Windows Sockets up; a failure is reported in a message box.
    static void StopWinsock();
    // The first address of the name's host entry as a dotted address; the empty text when none is found.
    static QString ResolveHostAddress(const QString& name);
    static QString FormatIPv4Address(const std::array<std::uint8_t, 4>& bytes);
    // Sends one echo to the dotted address and returns its status.
    static std::int32_t PingAddress(const QString& address, const QString& data, platform::IcmpEchoReply& reply);
    // The PingResult text for a status.
    static QString PingStatusText(std::int32_t status);
    // The status text alone; "unknown  msg returned" for a code outside the table.
    static QString statusMeaning(std::int32_t status);
};

} // namespace wl
