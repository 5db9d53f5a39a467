/*
 * Puts the two mpr calls that make and cancel a connection behind an interface, so callers do not
 * depend on Windows itself.
 */
#pragma once

// Network connections (mpr): the IPC$ sessions to a server.

#include <cstdint>
#include <string>

namespace wl::platform {

struct NetResource {
    std::uint32_t scope = 0;
    std::uint32_t type = 0;
    std::uint32_t displayType = 0;
    std::uint32_t usage = 0;
    std::string localName;
    std::string remoteName; // "\\server\ipc$"
    std::string comment;
    std::string provider;
};

class INetConnections {
public:
    virtual ~INetConnections() = default;
    // As in Win32, the password comes before the user name; both are strings, so swapped arguments
    // still compile.
    virtual std::uint32_t WNetAddConnection2A(const NetResource& resource, const std::string& password,
                                              const std::string& userName, std::uint32_t flags) = 0;
    virtual std::uint32_t WNetCancelConnection2A(const std::string& name, std::uint32_t flags, bool force) = 0;
};

} // namespace wl::platform
