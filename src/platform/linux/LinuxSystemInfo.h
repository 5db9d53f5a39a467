#pragma once

// The computer name (the host name in capitals) and the platform version of an NT-family system.

#include "platform/SystemInfo.h"

namespace wl::platform {

class LinuxSystemInfo final : public ISystemInfo {
public:
    std::string GetComputerNameA() override;
    // Reports Windows NT 5.1 for the published record size; any other size fails.
    bool GetVersionExA(std::uint32_t recordSize, OsVersionInfo& info) override;
};

} // namespace wl::platform
