#pragma once

// The service control managers of the simulated network: handles, access rights and the record buffers of
// advapi32, over the services of SimulatedNetwork.

#include "platform/ServiceControlManager.h"
#include "platform/sim/SimulatedNetwork.h"

#include <cstddef>
#include <map>

namespace wl::platform {

class SimServiceControlManager final : public IServiceControlManager {
public:
    explicit SimServiceControlManager(SimulatedNetwork& network);

    std::uint32_t OpenSCManagerA(const std::string& machineName, std::uint32_t desiredAccess,
                                 ScHandle& manager) override;
    std::uint32_t EnumServicesStatusA(ScHandle manager, std::uint32_t serviceType, std::uint32_t serviceState,
                                      std::uint32_t bufSize, std::vector<EnumServiceStatus>& services,
                                      std::uint32_t& bytesNeeded, std::uint32_t& resumeHandle) override;
    std::uint32_t OpenServiceA(ScHandle manager, const std::string& serviceName, std::uint32_t desiredAccess,
                               ScHandle& service) override;
    std::uint32_t QueryServiceStatus(ScHandle service, ServiceStatus& status) override;
    std::uint32_t QueryServiceConfigA(ScHandle service, std::uint32_t bufSize, QueryServiceConfig& config,
                                      std::uint32_t& bytesNeeded) override;
    std::uint32_t StartServiceA(ScHandle service) override;
    std::uint32_t ControlService(ScHandle service, std::uint32_t control, ServiceStatus& status) override;
    std::uint32_t EnumDependentServicesA(ScHandle service, std::uint32_t serviceState, std::uint32_t bufSize,
                                         std::vector<EnumServiceStatus>& services, std::uint32_t& bytesNeeded) override;
    std::uint32_t CloseServiceHandle(ScHandle handle) override;

    // Manager and service handles opened and not yet closed.
    std::size_t openHandleCount() const { return m_handles.size(); }

private:
    struct Handle {
        bool isService = false;
        SimulatedNetwork::Computer* computer = nullptr;
        std::size_t serviceIndex = 0;
        std::uint32_t rights = 0;
    };

    ScHandle addHandle(const Handle& handle);
    // The service handle, or null when the handle is unknown or a manager handle.
    const Handle* serviceHandle(ScHandle handle) const;
    ServiceStatus statusOf(const Handle& handle);
    EnumServiceStatus recordOf(const Handle& handle, std::size_t serviceIndex);

    SimulatedNetwork& m_network;
    std::map<ScHandle, Handle> m_handles;
    ScHandle m_nextHandle = 0x1000;
};

} // namespace wl::platform
