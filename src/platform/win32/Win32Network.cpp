// Name resolution, ICMP echo, IPC$ sessions, the computer browser and the messenger service.

#include "platform/win32/Win32Services.h"

#include "platform/AnsiCodePage.h"

#include <winsock2.h>
#include <windows.h>
#include <iphlpapi.h>
#include <icmpapi.h>
#include <lm.h>
#include <winnetwk.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <utility>

namespace wl::platform {

namespace {

HANDLE toHandle(IcmpHandle h)
{
    return reinterpret_cast<HANDLE>(h);
}

// Null for an empty string, which the Windows calls take as not given. The pointer is good only
// while text lives and is unchanged.
char* optional(const std::string& text)
{
    return text.empty() ? nullptr : const_cast<char*>(text.c_str());
}

const wchar_t* optional(const std::u16string& text)
{
    return text.empty() ? nullptr : reinterpret_cast<const wchar_t*>(text.c_str());
}

// In the program's ANSI code page, without the system's best-fit look-alikes.
std::string ansiText(const wchar_t* text)
{
    return ansi::fromUtf16(reinterpret_cast<const char16_t*>(text));
}

// Tells ICMP status codes from ordinary system errors: 11010 (timed out) passes, 5 (access denied)
// does not.
bool isIpStatus(DWORD code)
{
    return code >= IP_STATUS_BASE && code <= IP_GENERAL_FAILURE;
}

} // namespace

int Win32IcmpEcho::WSAStartup(std::uint16_t versionRequested)
{
    WSADATA data{};
    return ::WSAStartup(versionRequested, &data);
}

int Win32IcmpEcho::WSACleanup()
{
    return ::WSACleanup();
}

// Copies the first address, in network byte order, because the entry belongs to Winsock and a
// later call may overwrite it. On failure firstAddress keeps its old value.
bool Win32IcmpEcho::gethostbyname(const std::string& name, std::array<std::uint8_t, 4>& firstAddress)
{
    const hostent* entry = ::gethostbyname(name.c_str());
    if (!entry || entry->h_addrtype != AF_INET || entry->h_length != 4 || !entry->h_addr_list ||
        !entry->h_addr_list[0])
        return false;
    std::memcpy(firstAddress.data(), entry->h_addr_list[0], 4);
    return true;
}

std::uint32_t Win32IcmpEcho::inet_addr(const std::string& text)
{
    return ::inet_addr(text.c_str());
}

IcmpHandle Win32IcmpEcho::IcmpCreateFile()
{
    const HANDLE h = ::IcmpCreateFile();
    return h == INVALID_HANDLE_VALUE ? INVALID_ICMP_HANDLE : reinterpret_cast<IcmpHandle>(h);
}

std::uint32_t Win32IcmpEcho::IcmpSendEcho(IcmpHandle handle, std::uint32_t destination,
                                          const std::string& requestData, IcmpEchoReply& reply,
                                          std::uint32_t replySize, std::uint32_t timeoutMs)
{
    // Zeroed and aligned for the reply record.
    const std::size_t words = (std::size_t{replySize} + 7) / 8 + 1;
    // Whole 8-byte words give the alignment, rounded up with one to spare: a replySize of 28 gives
    // (28 + 7) / 8 + 1 = 5 words, 40 bytes. make_unique zeroes them, so a record Windows never
    // wrote reads as zeros.
    auto storage = std::make_unique<std::uint64_t[]>(words);
    auto* base = reinterpret_cast<unsigned char*>(storage.get());
    // The size argument has 16 bits. Without the cap, 70000 bytes would wrap to 4464; with it,
    // 65535 is passed.
    const DWORD replies =
        ::IcmpSendEcho(toHandle(handle), destination, const_cast<char*>(requestData.data()),
                       static_cast<WORD>(std::min<std::size_t>(requestData.size(), 0xFFFF)), nullptr, base,
                       replySize, timeoutMs);
    // Read at once, since a later call could change it, and only meaningful when no reply came.
    const DWORD error = replies == 0 ? GetLastError() : 0;
    reply = IcmpEchoReply{};
    if (replySize < sizeof(ICMP_ECHO_REPLY)) {
        reply.status = replies == 0 && isIpStatus(error) ? error : IP_BUF_TOO_SMALL;
        return replies;
    }
    const auto* record = reinterpret_cast<const ICMP_ECHO_REPLY*>(base);
    reply.address = record->Address;
    reply.roundTripTime = record->RoundTripTime;
    reply.status = record->Status;
    if (replies > 0) {
        const auto* data = static_cast<const unsigned char*>(record->Data);
        // The data is copied only when it lies inside the buffer: starting 40 bytes in, with a
        // replySize of 100, it may be 60 bytes long at most. Otherwise reply.data stays empty.
        if (data >= base && record->DataSize <= base + replySize - data)
            reply.data.assign(data, data + record->DataSize);
    } else if (reply.status == IP_SUCCESS) {
        // An unwritten record has status 0, which equals IP_SUCCESS; with no reply that would look
        // like success, so the error takes its place.
        reply.status = isIpStatus(error) ? error : IP_GENERAL_FAILURE;
    }
    return replies;
}

bool Win32IcmpEcho::IcmpCloseHandle(IcmpHandle handle)
{
    return ::IcmpCloseHandle(toHandle(handle)) != FALSE;
}

std::uint32_t Win32NetConnections::WNetAddConnection2A(const NetResource& resource, const std::string& password,
                                                       const std::string& userName, std::uint32_t flags)
{
    NETRESOURCEA r{};
    r.dwScope = resource.scope;
    r.dwType = resource.type;
    r.dwDisplayType = resource.displayType;
    r.dwUsage = resource.usage;
    r.lpLocalName = optional(resource.localName);
    r.lpRemoteName = const_cast<char*>(resource.remoteName.c_str());
    r.lpComment = optional(resource.comment);
    r.lpProvider = optional(resource.provider);
    // Password and user name go as they are even when empty: null would make Windows use the
    // current user's defaults.
    return ::WNetAddConnection2A(&r, password.c_str(), userName.c_str(), flags);
}

std::uint32_t Win32NetConnections::WNetCancelConnection2A(const std::string& name, std::uint32_t flags, bool force)
{
    return ::WNetCancelConnection2A(name.c_str(), flags, force);
}

// Wraps the real enumeration for the other constructor. Level 100 has to match the SERVER_INFO_100
// records that Computers reads, and the buffer is handed on whatever the status, so that Computers
// can free it.
Win32NetworkBrowser::Win32NetworkBrowser()
    : Win32NetworkBrowser([](void*& buffer, std::uint32_t& entriesRead, std::uint32_t& resumeHandle) {
          BYTE* out = nullptr;
          DWORD read = 0;
          DWORD total = 0;
          DWORD resume = resumeHandle;
          const NET_API_STATUS status =
              ::NetServerEnum(nullptr, 100, &out, MAX_PREFERRED_LENGTH, &read, &total, SV_TYPE_ALL, nullptr, &resume);
          buffer = out;
          entriesRead = read;
          resumeHandle = resume;
          return static_cast<std::uint32_t>(status);
      })
{
}

// The buffer a call hands back must come from the NetApi allocator or be null, as Computers frees
// it with NetApiBufferFree.
Win32NetworkBrowser::Win32NetworkBrowser(ServerEnumCall call) : m_call(std::move(call)) {}

std::vector<std::string> Win32NetworkBrowser::Computers()
{
    std::vector<std::string> names;
    void* buffer = nullptr;
    std::uint32_t read = 0;
    std::uint32_t resume = 0;
    const std::uint32_t status = m_call(buffer, read, resume);
    // With ERROR_MORE_DATA the entries that did come are valid and kept; with other errors the
    // list stays empty.
    if ((status == NERR_Success || status == ERROR_MORE_DATA) && buffer) {
        const auto* servers = static_cast<const SERVER_INFO_100*>(buffer);
        for (std::uint32_t i = 0; i < read; ++i) {
            if (servers[i].sv100_name)
                names.push_back(ansiText(servers[i].sv100_name));
        }
    }
    if (buffer)
        ::NetApiBufferFree(buffer);
    return names;
}

std::uint32_t Win32Messenger::NetMessageBufferSend(const std::u16string& serverName,
                                                   const std::u16string& messageName,
                                                   const std::u16string& fromName,
                                                   const std::vector<std::uint8_t>& buffer,
                                                   std::uint32_t bufferLength)
{
    // Counted in bytes, not characters, and never past the end of buffer: 200 asked of 120 bytes
    // gives 120.
    const auto length = static_cast<DWORD>(std::min<std::size_t>(bufferLength, buffer.size()));
    return ::NetMessageBufferSend(optional(serverName), reinterpret_cast<const wchar_t*>(messageName.c_str()),
                                  optional(fromName), const_cast<BYTE*>(buffer.data()), length);
}

} // namespace wl::platform
