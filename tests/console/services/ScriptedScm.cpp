/*
 * Each intercepted call fills a Record from its arguments, asks next() for an outcome, and then
 * either returns the scripted error or forwards to the manager behind. The record is completed
 * with the result, and for opens with the handle, before record() stores it and passes the result
 * back. Scripts and hooks therefore have to be set before the program makes the call they are
 * meant for.
 */
#include "ScriptedScm.h"

namespace wl::test {

// Returns copies in the order the calls finished, so the result stays valid after clearCalls() or
// further calls.
std::vector<ScriptedScm::Record> ScriptedScm::calls(Call call) const
{
    std::vector<Record> out;
    for (const Record& r : m_calls) {
        if (r.call == call)
            out.push_back(r);
    }
    return out;
}

// Each call uses up one queue entry of its kind. After script(call, std::nullopt) and script(call,
// Fault{5}), the first call goes through, the second fails with 5, and later ones go through
// again.
std::optional<ScriptedScm::Fault> ScriptedScm::next(Call call)
{
    auto& queue = m_script[call];
    if (!queue.empty()) {
        // Copied before pop_front(), which destroys the queued element.
        std::optional<Fault> outcome = queue.front();
        queue.pop_front();
        if (outcome)
            return outcome;
    }
    // Reached only when the call goes through, so a scripted failure does not run the hook. Calls
    // made inside the hook are recorded before this one, because a record is stored only once its
    // call has finished. The test of hook->second matters: calling an empty std::function throws.
    if (auto hook = m_hooks.find(call); hook != m_hooks.end() && hook->second)
        hook->second();
    return std::nullopt;
}

std::uint32_t ScriptedScm::OpenSCManagerA(const std::string& machineName, std::uint32_t desiredAccess,
                                          platform::ScHandle& manager)
{
    Record r{Call::OpenSCManager, machineName, desiredAccess};
    if (const auto fault = next(r.call)) {
        // A failed open leaves 0 in the caller's handle, not a stale value that might be used or
        // closed later.
        manager = 0;
        r.result = fault->error;
    } else {
        r.result = m_inner.OpenSCManagerA(machineName, desiredAccess, manager);
    }
    r.handle = manager;
    return record(r);
}

std::uint32_t ScriptedScm::EnumServicesStatusA(platform::ScHandle manager, std::uint32_t serviceType,
                                               std::uint32_t serviceState, std::uint32_t bufSize,
                                               std::vector<platform::EnumServiceStatus>& services,
                                               std::uint32_t& bytesNeeded, std::uint32_t& resumeHandle)
{
    // Record has no field for the service type, so it is kept in access; the state goes to filter.
    Record r{Call::EnumServicesStatus, {}, serviceType, serviceState, bufSize};
    if (const auto fault = next(r.call)) {
        services.clear();
        // The scripted size reaches the caller with the error, so a test can steer how large a
        // buffer is asked for next. resumeHandle is left as it was.
        bytesNeeded = fault->bytesNeeded;
        r.result = fault->error;
    } else {
        r.result = m_inner.EnumServicesStatusA(manager, serviceType, serviceState, bufSize, services, bytesNeeded,
                                               resumeHandle);
    }
    return record(r);
}

std::uint32_t ScriptedScm::OpenServiceA(platform::ScHandle manager, const std::string& serviceName,
                                        std::uint32_t desiredAccess, platform::ScHandle& service)
{
    Record r{Call::OpenService, serviceName, desiredAccess};
    if (const auto fault = next(r.call)) {
        service = 0;
        r.result = fault->error;
    } else {
        r.result = m_inner.OpenServiceA(manager, serviceName, desiredAccess, service);
    }
    r.handle = service;
    return record(r);
}

std::uint32_t ScriptedScm::QueryServiceStatus(platform::ScHandle service, platform::ServiceStatus& status)
{
    Record r{Call::QueryServiceStatus};
    const auto fault = next(r.call);
    // On a fault the caller's status is not touched and keeps what it held before the call.
    r.result = fault ? fault->error : m_inner.QueryServiceStatus(service, status);
    return record(r);
}

std::uint32_t ScriptedScm::QueryServiceConfigA(platform::ScHandle service, std::uint32_t bufSize,
                                               platform::QueryServiceConfig& config, std::uint32_t& bytesNeeded)
{
    Record r{Call::QueryServiceConfig, {}, 0, 0, bufSize};
    // A fault sets the needed size but leaves config unchanged.
    if (const auto fault = next(r.call)) {
        bytesNeeded = fault->bytesNeeded;
        r.result = fault->error;
    } else {
        r.result = m_inner.QueryServiceConfigA(service, bufSize, config, bytesNeeded);
    }
    return record(r);
}

std::uint32_t ScriptedScm::StartServiceA(platform::ScHandle service)
{
    Record r{Call::StartService};
    const auto fault = next(r.call);
    r.result = fault ? fault->error : m_inner.StartServiceA(service);
    return record(r);
}

std::uint32_t ScriptedScm::ControlService(platform::ScHandle service, std::uint32_t control,
                                          platform::ServiceStatus& status)
{
    // The control code is stored in filter, where tests look for SERVICE_CONTROL_STOP.
    Record r{Call::ControlService, {}, 0, control};
    const auto fault = next(r.call);
    r.result = fault ? fault->error : m_inner.ControlService(service, control, status);
    return record(r);
}

std::uint32_t ScriptedScm::EnumDependentServicesA(platform::ScHandle service, std::uint32_t serviceState,
                                                  std::uint32_t bufSize,
                                                  std::vector<platform::EnumServiceStatus>& services,
                                                  std::uint32_t& bytesNeeded)
{
    Record r{Call::EnumDependentServices, {}, 0, serviceState, bufSize};
    if (const auto fault = next(r.call)) {
        services.clear();
        bytesNeeded = fault->bytesNeeded;
        r.result = fault->error;
    } else {
        r.result = m_inner.EnumDependentServicesA(service, serviceState, bufSize, services, bytesNeeded);
    }
    return record(r);
}

// Goes straight to the manager behind without asking next(), so a handle is released whatever has
// been scripted.
std::uint32_t ScriptedScm::CloseServiceHandle(platform::ScHandle handle)
{
    Record r{Call::CloseServiceHandle};
    r.handle = handle;
    r.result = m_inner.CloseServiceHandle(handle);
    return record(r);
}

} // namespace wl::test
