#pragma once

// Computer name and platform version of the simulated local computer.

#include "platform/SystemInfo.h"
#include "platform/Win32Types.h"
#include "platform/sim/SimulatedNetwork.h"

namespace wl::platform {

class SimSystemInfo final : public ISystemInfo {
public:
    explicit SimSystemInfo(SimulatedNetwork& network) : m_network(network) {}

    std::string GetComputerNameA() override { return m_network.localComputerName(); }
    // Windows XP (NT 5.1, build 2600) unless another platform id is set.
    bool GetVersionExA(std::uint32_t recordSize, OsVersionInfo& info) override;

    void setPlatformId(std::uint32_t platformId) { m_platformId = platformId; }

private:
    SimulatedNetwork& m_network;
    std::uint32_t m_platformId = win32::VER_PLATFORM_WIN32_NT;
};

} // namespace wl::platform
