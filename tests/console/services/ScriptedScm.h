#pragma once

// A service control manager between the program and a real one (the simulated network's): it records
// every call with the values the program passed, and fails calls on script. A scripted failure does not
// reach the manager behind, so it opens no handle.

#include "platform/ServiceControlManager.h"

#include <deque>
#include <functional>
#include <map>
#include <optional>
#include <vector>

namespace wl::test {

class ScriptedScm final : public platform::IServiceControlManager {
public:
    enum class Call {
        OpenSCManager,
        EnumServicesStatus,
        OpenService,
        QueryServiceStatus,
        QueryServiceConfig,
        StartService,
        ControlService,
        EnumDependentServices,
        CloseServiceHandle,
    };

    struct Record {
        Call call = Call::OpenSCManager;
        std::string name;         // machine or service name
        std::uint32_t access = 0; // desired access
        std::uint32_t filter = 0; // state filter, or the control code
        std::uint32_t bufSize = 0;
        std::uint32_t result = 0;
        platform::ScHandle handle = 0; // the handle an open gave or a close was given
    };

    struct Fault {
        std::uint32_t error = 0;
        std::uint32_t bytesNeeded = 0; // what a failed sizing call reports
    };

    explicit ScriptedScm(platform::IServiceControlManager& inner) : m_inner(inner) {}

    // The next calls of this kind, in order: a fault, or none to let the call through.
    void script(Call call, std::optional<Fault> outcome) { m_script[call].push_back(outcome); }
    // Runs before every call of this kind reaches the manager behind.
    void onCall(Call call, std::function<void()> hook) { m_hooks[call] = std::move(hook); }

    const std::vector<Record>& calls() const { return m_calls; }
    std::vector<Record> calls(Call call) const;
    void clearCalls() { m_calls.clear(); }

    std::uint32_t OpenSCManagerA(const std::string& machineName, std::uint32_t desiredAccess,
                                 platform::ScHandle& manager) override;
    std::uint32_t EnumServicesStatusA(platform::ScHandle manager, std::uint32_t serviceType, std::uint32_t serviceState,
                                      std::uint32_t bufSize, std::vector<platform::EnumServiceStatus>& services,
                                      std::uint32_t& bytesNeeded, std::uint32_t& resumeHandle) override;
    std::uint32_t OpenServiceA(platform::ScHandle manager, const std::string& serviceName, std::uint32_t desiredAccess,
                               platform::ScHandle& service) override;
    std::uint32_t QueryServiceStatus(platform::ScHandle service, platform::ServiceStatus& status) override;
    std::uint32_t QueryServiceConfigA(platform::ScHandle service, std::uint32_t bufSize,
                                      platform::QueryServiceConfig& config, std::uint32_t& bytesNeeded) override;
    std::uint32_t StartServiceA(platform::ScHandle service) override;
    std::uint32_t ControlService(platform::ScHandle service, std::uint32_t control,
                                 platform::ServiceStatus& status) override;
    std::uint32_t EnumDependentServicesA(platform::ScHandle service, std::uint32_t serviceState, std::uint32_t bufSize,
                                         std::vector<platform::EnumServiceStatus>& services,
                                         std::uint32_t& bytesNeeded) override;
    std::uint32_t CloseServiceHandle(platform::ScHandle handle) override;

private:
    // The scripted fault for this call, if any; runs the call's hook when the call goes through.
    std::optional<Fault> next(Call call);
    std::uint32_t record(Record r)
    {
        m_calls.push_back(r);
        return r.result;
    }

    platform::IServiceControlManager& m_inner;
    std::map<Call, std::deque<std::optional<Fault>>> m_script;
    std::map<Call, std::function<void()>> m_hooks;
    std::vector<Record> m_calls;
};

} // namespace wl::test
