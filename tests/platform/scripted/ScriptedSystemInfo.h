#pragma once

// A computer with a set name and platform: "WORKSTATION" on Windows NT 5.1 unless told otherwise.

#include "platform/SystemInfo.h"

namespace wl::platform {

class ScriptedSystemInfo final : public ISystemInfo {
public:
    std::string GetComputerNameA() override { return m_computerName; }
    // Fails for any record size but the published one.
    bool GetVersionExA(std::uint32_t recordSize, OsVersionInfo& info) override;

    void setComputerName(std::string name) { m_computerName = std::move(name); }
    void setPlatformId(std::uint32_t platformId) { m_platformId = platformId; }

private:
    std::string m_computerName = "WORKSTATION";
    std::uint32_t m_platformId = 2;
};

} // namespace wl::platform
