#pragma once

// The Windows service control manager, one operation per advapi32 call the program makes.
// Every call returns the Win32 error code of its outcome: 0 on success, otherwise what GetLastError
// would give right after the failed call.

#include <cstdint>
#include <string>
#include <vector>

namespace wl::platform {

using ScHandle = std::uintptr_t; // 0 is the null handle

struct ServiceStatus {
    std::uint32_t serviceType = 0;
    std::uint32_t currentState = 0;
    std::uint32_t controlsAccepted = 0;
    std::uint32_t win32ExitCode = 0;
    std::uint32_t serviceSpecificExitCode = 0;
    std::uint32_t checkPoint = 0;
    std::uint32_t waitHint = 0;
};

struct EnumServiceStatus {
    std::string serviceName;
    std::string displayName;
    ServiceStatus status;
};

struct QueryServiceConfig {
    std::uint32_t serviceType = 0;
    std::uint32_t startType = 0;
    std::uint32_t errorControl = 0;
    std::string binaryPathName;
    std::string loadOrderGroup;
    std::uint32_t tagId = 0;
    std::vector<std::string> dependencies;
    std::string serviceStartName;
    std::string displayName;
};

class IServiceControlManager {
public:
    virtual ~IServiceControlManager() = default;

    // machineName: empty or the local computer's name for the local manager; a leading "\\" is allowed.
    virtual std::uint32_t OpenSCManagerA(const std::string& machineName, std::uint32_t desiredAccess,
                                         ScHandle& manager) = 0;

    // bufSize is the size in bytes of the caller's buffer. Too small (a probe with 0): ERROR_MORE_DATA with
    // bytesNeeded; the records that fit are returned. An empty result set succeeds with no records.
    virtual std::uint32_t EnumServicesStatusA(ScHandle manager, std::uint32_t serviceType, std::uint32_t serviceState,
                                              std::uint32_t bufSize, std::vector<EnumServiceStatus>& services,
                                              std::uint32_t& bytesNeeded, std::uint32_t& resumeHandle) = 0;

    virtual std::uint32_t OpenServiceA(ScHandle manager, const std::string& serviceName, std::uint32_t desiredAccess,
                                       ScHandle& service) = 0;

    virtual std::uint32_t QueryServiceStatus(ScHandle service, ServiceStatus& status) = 0;

    // A buffer smaller than bytesNeeded fails with ERROR_INSUFFICIENT_BUFFER and sets bytesNeeded.
    virtual std::uint32_t QueryServiceConfigA(ScHandle service, std::uint32_t bufSize, QueryServiceConfig& config,
                                              std::uint32_t& bytesNeeded) = 0;

    // No arguments are passed to the service.
    virtual std::uint32_t StartServiceA(ScHandle service) = 0;

    virtual std::uint32_t ControlService(ScHandle service, std::uint32_t control, ServiceStatus& status) = 0;

    // Dependents (direct and indirect) in the given state. Buffer rules as EnumServicesStatusA.
    virtual std::uint32_t EnumDependentServicesA(ScHandle service, std::uint32_t serviceState, std::uint32_t bufSize,
                                                 std::vector<EnumServiceStatus>& services,
                                                 std::uint32_t& bytesNeeded) = 0;

    virtual std::uint32_t CloseServiceHandle(ScHandle handle) = 0;
};

} // namespace wl::platform
